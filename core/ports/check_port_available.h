// core/ports/check_port_available.h: whether a local TCP port is free.
#pragma once

#include <cstdint>

namespace pellora {

// True when a TCP listener could be opened at the port on 127.0.0.1 and on [::1] (address reuse on,
// backlog 128; [::1] alone, where the machine has it); each listener is closed at once, so the port stays
// free. False when any step fails on either address (the port is taken, on one of them only included, or
// cannot be bound).
[[nodiscard]] bool check_port_available(std::uint16_t port);

} // namespace pellora
