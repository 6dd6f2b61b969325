// core/ports/scan_listening_ports.h: the TCP and UDP ports on which local processes listen.
#pragma once

#include <vector>

#include "core/ports/port_entry.h"
#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// The listening TCP sockets (when none has a visible process: the ports alone, pid 0, as netstat would
// list them) and the unconnected UDP sockets, one entry per (port, pid) across all three passes, each with
// its process's command line; sorted by port, equal ports in the order found (TCP first). The kernel's
// socket table is read when the tools say so and it can be; otherwise lsof runs for each pass and netstat
// for the fallback. Fails with "Failed to run lsof: " + the system's text only when the first lsof cannot
// be started; every later tool that cannot run, and every line that does not parse, is left out.
[[nodiscard]] Result<std::vector<PortEntry>> scan_listening_ports(platform::PortTools const& tools);

} // namespace pellora
