/*
 * Turns lsof's printed table into sockets: parse cleans the text, cuts it into lines and hands
 * those after the header to parse_line, which gives nothing for a line it cannot use. Both public
 * functions take this path; the protocol only decides which field is the address and whether a
 * peer rules the line out.
 */
#include "core/ports/lsof_parser.h"

#include <optional>

#include "core/ports/tool_text.h"
#include "core/text.h"

namespace pellora {

namespace {

enum class Protocol { Tcp, Udp };

std::optional<LsofSocket> parse_line(std::string_view line, Protocol protocol)
{
    auto const fields = split_whitespace(line);
    if (fields.size() < 9)
        return std::nullopt;
    auto const address = protocol == Protocol::Tcp ? fields[8] : fields.back();
    // A UDP socket with a peer ("192.168.1.2:5353->224.0.0.251:5353") is connected, not listening.
    if (protocol == Protocol::Udp && address.find("->") != std::string_view::npos)
        return std::nullopt;
    auto const pid = parse_u32(fields[1]);
    if (!pid)
        return std::nullopt;
    // lsof prints "*:5353", "127.0.0.1:8080" and "[::1]:8080": the port follows the last ':'.
    auto const port = parse_u16(port_text(address, ':'));
    if (!port)
        return std::nullopt;
    return LsofSocket { std::string(fields[0]), *pid, std::string(fields[2]), *port };
}

std::vector<LsofSocket> parse(std::string_view output, Protocol protocol)
{
    // The lines are views into this text, so it has to live until parse_line has copied the fields
    // it keeps.
    auto const text = lossy_utf8(output);
    auto const lines = output_lines(text);
    std::vector<LsofSocket> sockets;
    // Empty output has no lines at all, so starting at 1 simply ends the loop.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (auto socket = parse_line(lines[i], protocol))
            sockets.push_back(std::move(*socket));
    }
    return sockets;
}

} // namespace

std::vector<LsofSocket> parse_lsof_tcp(std::string_view output) { return parse(output, Protocol::Tcp); }

std::vector<LsofSocket> parse_lsof_udp(std::string_view output) { return parse(output, Protocol::Udp); }

} // namespace pellora
