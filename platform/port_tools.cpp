#include "platform/port_tools.h"

namespace pellora::platform {

PortTools port_tools_macos()
{
    return { "/usr/sbin/lsof", "/usr/sbin/netstat", { "-anp", "tcp" }, '.', true };
}

// net-tools' netstat lists only listening sockets with -l, so the LISTEN filter keeps every TCP line.
PortTools port_tools_linux() { return { "/usr/bin/lsof", "/usr/bin/netstat", { "-lnt" }, ':', true }; }

} // namespace pellora::platform
