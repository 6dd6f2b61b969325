/*
 * Lists listening ports from the kernel's table, or from a full scan when that is disabled or
 * fails.
 */
#include "core/ports/listening_ports.h"

#include <algorithm>

#include "core/ports/scan_listening_ports.h"
#include "platform/socket_table.h"

namespace pellora {

Result<std::vector<std::uint16_t>> list_listening_ports(platform::PortTools const& tools)
{
    if (tools.kernel_sockets) {
        if (auto ports = platform::listening_ports())
            return std::move(*ports);
    }
    auto entries = scan_listening_ports(tools);
    if (!entries)
        return fail(entries.error());
    std::vector<std::uint16_t> ports;
    for (auto const& entry : *entries)
        ports.push_back(entry.port);
    // unique drops only adjacent repeats, so sorting comes first: 443, 80, 443 becomes 80, 443.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

} // namespace pellora
