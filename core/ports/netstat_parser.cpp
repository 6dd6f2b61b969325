/*
 * Filters lines by the word LISTEN first and by field count second, so the fourth field is read
 * only where it exists; a line that fails a step is passed over without an error.
 */
#include "core/ports/netstat_parser.h"

#include "core/ports/tool_text.h"
#include "core/text.h"

namespace pellora {

std::vector<std::uint16_t> parse_netstat_listening(std::string_view output, char port_separator)
{
    auto const text = lossy_utf8(output);
    std::vector<std::uint16_t> ports;
    for (auto line : output_lines(text)) {
        line = trim(line);
        if (line.find("LISTEN") == std::string_view::npos)
            continue;
        auto const fields = split_whitespace(line);
        if (fields.size() < 6)
            continue;
        if (auto port = parse_u16(port_text(fields[3], port_separator)))
            ports.push_back(*port);
    }
    return ports;
}

} // namespace pellora
