// core/ports/listening_ports.h: which ports anything listens on, cheaply enough to be asked every few
// seconds (the watched ports).
#pragma once

#include <cstdint>
#include <vector>

#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// The ports on which a TCP socket listens or a UDP socket is bound unconnected, of any user, ascending and
// each once. From the kernel's socket table alone where it can be read (no process is looked at);
// otherwise the ports of a full scan (scan_listening_ports), with its failure.
[[nodiscard]] Result<std::vector<std::uint16_t>> list_listening_ports(platform::PortTools const& tools);

} // namespace pellora
