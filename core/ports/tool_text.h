// core/ports/tool_text.h: the pieces of the port tools' printed text: lines, numbers and port fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pellora {

// The lines of the text: each ends at a line feed, and one carriage return before it is dropped.
[[nodiscard]] std::vector<std::string_view> output_lines(std::string_view text);

// An unsigned decimal number: an optional leading '+', then digits only, and no larger than the type
// holds; none for anything else.
[[nodiscard]] std::optional<std::uint32_t> parse_u32(std::string_view field);
[[nodiscard]] std::optional<std::uint16_t> parse_u16(std::string_view field);

// The part of an address field after its last separator ("*:5353" gives "5353" for ':'); the whole
// field when it holds no separator.
[[nodiscard]] std::string_view port_text(std::string_view field, char separator);

} // namespace pellora
