// platform/expected.h: how every platform function that can fail answers: its value, or the system's error
// code, whose message is the system's own wording; what a user reads is worded by the core.
#pragma once

#include <cerrno>
#include <system_error>

#include <tl/expected.hpp>

namespace pellora::platform {

template <class T = void> using Expected = tl::expected<T, std::error_code>;

// The error number as a code of the system's category.
[[nodiscard]] inline std::error_code system_error(int error) { return { error, std::system_category() }; }

// errno as it stands.
[[nodiscard]] inline std::error_code last_error() { return system_error(errno); }

// A failure with the error number, or with errno as it stands.
[[nodiscard]] inline tl::unexpected<std::error_code> failure(int error)
{
    return tl::unexpected(system_error(error));
}
[[nodiscard]] inline tl::unexpected<std::error_code> last_failure() { return tl::unexpected(last_error()); }

} // namespace pellora::platform
