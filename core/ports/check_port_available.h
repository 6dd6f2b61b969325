// core/ports/check_port_available.h: whether a local TCP port is free.
#pragma once

#include <cstdint>

namespace pellora {

// True when a TCP listener could be opened on 127.0.0.1 at the port (address reuse on, backlog 128);
// that listener is closed at once, so the port stays free. False when any step fails (the port is
// taken, or cannot be bound). Only the loopback address is tried.
[[nodiscard]] bool check_port_available(std::uint16_t port);

} // namespace pellora
