// core/result.h: what a fallible operation returns instead of throwing.
#pragma once

#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace pellora {

// The value, or one human-readable error text: exactly the text the user will see.
template <class T = void> using Result = tl::expected<T, std::string>;

inline tl::unexpected<std::string> fail(std::string text) { return tl::unexpected(std::move(text)); }

} // namespace pellora
