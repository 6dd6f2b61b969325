// platform/socket_table.h: the machine's listening sockets and the processes holding them, from the kernel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/expected.h"

namespace pellora::platform {

enum class SocketProtocol { Tcp, Udp };

struct HeldSocket {
    SocketProtocol protocol = SocketProtocol::Tcp;
    std::uint16_t port = 0;
    std::uint32_t pid = 0; // 0 when no process this one may look at holds the socket
    std::string process_name; // the short name the system keeps; empty when pid is 0
    // The login name of the process's owner, or its number without one. When pid is 0: the socket's owner
    // where the system tells it (Linux), else empty.
    std::string user;
    // True for a socket no visible process holds whose owner is another user: the system shows it but not
    // its process, which this user may not look at (nor signal).
    bool other_user = false;

    bool operator==(HeldSocket const&) const = default;
};

// Every TCP socket in the listening state and every UDP socket that is bound to a port and not connected,
// IPv4 and IPv6, once per process holding it: first the held ones, by process number and then by
// descriptor number, then the ones no visible process holds (pid 0), in the kernel's order. A socket a
// process holds twice is listed once for it. Fails with the system's error when the kernel's socket table
// cannot be read at all; processes that end or cannot be looked at while the list is made are left out.
[[nodiscard]] Expected<std::vector<HeldSocket>> list_held_sockets();

// Whether the process holds a socket listening on the port (a listening TCP socket or an unconnected,
// bound UDP socket, IPv4 or IPv6), looked at afresh: on Linux the kernel's numbers (inodes) of the sockets
// on that port matched against the process's own descriptors, so a process that only has the same number
// as the one that held the port does not count. Fails with the system's error when the socket table or
// the process's descriptors cannot be read (no such process: ESRCH).
[[nodiscard]] Expected<bool> process_holds_port(std::uint32_t pid, std::uint16_t port);

} // namespace pellora::platform
