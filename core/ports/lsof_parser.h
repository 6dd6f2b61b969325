// core/ports/lsof_parser.h: the sockets in lsof's listing (COMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE
// NAME).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// One socket line: which process holds which port.
struct LsofSocket {
    std::string process_name;
    std::uint32_t pid = 0;
    std::string user;
    std::uint16_t port = 0;

    bool operator==(LsofSocket const&) const = default;
};

// The sockets of `lsof -iTCP -P -n -sTCP:LISTEN`, in line order. The first line (the header) is skipped;
// so is every line with fewer than nine fields, a PID or port that is not a number of its width, or a
// ninth field (the address, followed by "(LISTEN)") without a port after its last ':'.
[[nodiscard]] std::vector<LsofSocket> parse_lsof_tcp(std::string_view output);

// The unconnected sockets of `lsof -i UDP -P -n`, in line order: as for TCP, but the address is the last
// field, and a line whose address holds "->" (a connected socket) is skipped.
[[nodiscard]] std::vector<LsofSocket> parse_lsof_udp(std::string_view output);

} // namespace pellora
