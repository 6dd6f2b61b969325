// core/ports/netstat_parser.h: the listening TCP ports in netstat's table, without their processes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellora {

// The local ports of the lines that hold "LISTEN" and at least six fields, in line order (duplicates
// kept). The local address is the fourth field and the port follows its last `port_separator` ('.' for
// "127.0.0.1.8080" on macOS, ':' for "127.0.0.1:8080" on Linux); a line whose port does not parse is
// skipped. No header line is skipped: headers hold no "LISTEN".
[[nodiscard]] std::vector<std::uint16_t> parse_netstat_listening(
    std::string_view output, char port_separator);

} // namespace pellora
