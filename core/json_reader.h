// core/json_reader.h: reading JSON text that anyone may have written, without letting its shape hurt us.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The library's message without its "[json.exception.parse_error.101] " tag.
[[nodiscard]] std::string json_error_text(std::exception const& error);

} // namespace pellora
