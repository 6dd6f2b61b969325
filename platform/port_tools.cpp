#include "platform/port_tools.h"

#include "platform/current_os.h"

namespace pellora::platform {

PortTools port_tools_macos()
{
    return { "/usr/sbin/lsof", "/usr/sbin/netstat", { "-anp", "tcp" }, '.', true };
}

// net-tools' netstat lists only listening sockets with -l, so the LISTEN filter keeps every TCP line.
PortTools port_tools_linux() { return { "/usr/bin/lsof", "/usr/bin/netstat", { "-lnt" }, ':', true }; }

PortTools port_tools() { return for_this_os(port_tools_linux, port_tools_macos); }

} // namespace pellora::platform
