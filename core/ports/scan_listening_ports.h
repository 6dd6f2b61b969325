// core/ports/scan_listening_ports.h: the TCP and UDP ports on which local processes listen.
#pragma once

#include <vector>

#include "core/ports/port_entry.h"
#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// Runs lsof for the listening TCP sockets (netstat when lsof lists none, which gives ports without their
// processes) and for the UDP sockets, one entry per (port, pid) across all three, each with its process's
// command line; sorted by port, equal ports in the order found (TCP first). Fails with "Failed to run
// lsof: " + the system's text only when the first lsof cannot be started; every later tool that cannot
// run, and every line that does not parse, is left out.
[[nodiscard]] Result<std::vector<PortEntry>> scan_listening_ports(
    platform::PortTools const& tools = platform::port_tools());

} // namespace pellora
