// platform/port_tools.h: where the port scan finds its system tools, and how the fallback prints addresses.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pellora::platform {

// Where the listening-port scan finds its sockets. The kernel's own socket table (socket_table.h) is read
// first when `kernel_sockets` is set; the programs are the way when it is not, or when that table cannot
// be read. lsof takes the same arguments everywhere; the netstat fallback differs by platform in its
// arguments and in the character that separates the port from the address ("127.0.0.1.8080" on macOS,
// "127.0.0.1:8080" on Linux).
struct PortTools {
    std::filesystem::path lsof;
    std::filesystem::path netstat;
    std::vector<std::string> netstat_args;
    char netstat_port_separator = ':';
    bool kernel_sockets = false;

    bool operator==(PortTools const&) const = default;
};

// The kernel's table, then /usr/sbin/lsof and /usr/sbin/netstat -anp tcp, port after the last '.'.
[[nodiscard]] PortTools port_tools_macos();
// The kernel's table, then /usr/bin/lsof and /usr/bin/netstat -lnt (net-tools), port after the last ':'.
[[nodiscard]] PortTools port_tools_linux();
// The tools of the platform this program was built for.
[[nodiscard]] PortTools port_tools();

} // namespace pellora::platform
