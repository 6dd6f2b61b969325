/*
 * Cuts tool output into pieces without copying: lines and port fields are views into the caller's
 * text and stay valid only as long as it does. The two number functions share one template, which
 * accepts a field only as a whole.
 */
#include "core/ports/tool_text.h"

#include <charconv>

namespace pellora {

namespace {

template <class Number> std::optional<Number> parse_unsigned(std::string_view field)
{
    if (field.starts_with('+'))
        field.remove_prefix(1);
    if (field.empty())
        return std::nullopt;
    Number value = 0;
    // from_chars takes no sign for unsigned types, and reports values that do not fit as out of range.
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Both tests are needed: "80a" parses as 80 but stops before the "a", while "70000" is read to
    // its end yet does not fit 16 bits.
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::string_view> output_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        // A last line without a line feed keeps its carriage return.
        if (end != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::uint32_t> parse_u32(std::string_view field)
{
    return parse_unsigned<std::uint32_t>(field);
}

std::optional<std::uint16_t> parse_u16(std::string_view field)
{
    return parse_unsigned<std::uint16_t>(field);
}

std::string_view port_text(std::string_view field, char separator)
{
    auto const last = field.rfind(separator);
    return last == std::string_view::npos ? field : field.substr(last + 1);
}

} // namespace pellora
