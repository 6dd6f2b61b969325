// core/json_reader.h: reading JSON text that anyone may have written, without letting its shape hurt us.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace pellora {

// Deeper nesting than this is never ours: no file or argument of the application goes past a few levels,
// and values nested without bound would exhaust the stack when they are copied, compared or written.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Sees each member name as it is read, with the number of containers open around it (1 for a member of
// the top-level object); an error text stops the reading with that text.
using JsonKeyCheck = std::function<std::optional<std::string>(std::size_t depth, std::string const& name)>;

// The one JSON value of the text; only white space may follow it. Fails with the reader's description of
// the problem and its position, "nesting deeper than 512 levels", "a NUL character at byte <n>" (the
// reader would take it for the end of the text) or the key check's text.
[[nodiscard]] Result<nlohmann::ordered_json> parse_json(
    std::string_view text, JsonKeyCheck const& check = {});

// The value as an `Integer` when it is a JSON integer within that type's range; none for any other value,
// 1.0 and 1e3 included (the reader takes those for floating-point numbers).
template <class Integer>
[[nodiscard]] std::optional<Integer> json_integer(nlohmann::ordered_json const& value)
{
    if (value.is_number_unsigned()) {
        auto const v = value.get<std::uint64_t>();
        if (std::in_range<Integer>(v))
            return static_cast<Integer>(v);
    } else if (value.is_number_integer()) {
        auto const v = value.get<std::int64_t>();
        if (std::in_range<Integer>(v))
            return static_cast<Integer>(v);
    }
    return std::nullopt;
}

// The library's message without its "[json.exception.parse_error.101] " tag.
[[nodiscard]] std::string json_error_text(std::exception const& error);

} // namespace pellora
