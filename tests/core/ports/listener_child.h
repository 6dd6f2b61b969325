// tests/core/ports/listener_child.h: a child of the test that holds sockets until it is signalled.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <sys/types.h>
#include <vector>

namespace pellora::test {

// One socket the child opens. TCP sockets listen; UDP sockets are only bound.
struct SocketSpec {
    enum Protocol { Tcp, Udp } protocol = Tcp;
    enum Family { IPv4Loopback, IPv6Loopback } family = IPv4Loopback;
    // Ports tried in order until one binds; empty means a port the system picks.
    std::vector<std::uint16_t> candidates;
    // Use the port of the socket before this one (for the IPv6 twin of an IPv4 socket).
    bool same_port_as_previous = false;
    bool reuse_port = false;
};

// Forks a child (same command line as the test) that opens the sockets, reports their ports and then
// waits for signals, optionally ignoring the terminate signal. Ended with SIGKILL and reaped when it goes.
class ListenerChild {
public:
    explicit ListenerChild(std::initializer_list<SocketSpec> sockets, bool ignore_terminate = false);
    ~ListenerChild();
    ListenerChild(ListenerChild const&) = delete;
    ListenerChild& operator=(ListenerChild const&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] std::uint32_t upid() const { return static_cast<std::uint32_t>(m_pid); }
    // The bound ports, one per socket, in order; empty when the child could not open them.
    [[nodiscard]] std::vector<std::uint16_t> const& ports() const { return m_ports; }

    // True while the child has not ended (watched for a moment, so a signal has time to act).
    [[nodiscard]] bool still_running();
    // Waits (a minute at most) for the child to end and returns the signal that ended it: 0 when it exited,
    // -1 when it still runs (it is then killed at the end of the test like any other).
    int wait_for_end();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    std::vector<std::uint16_t> m_ports;
};

} // namespace pellora::test
