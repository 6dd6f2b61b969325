// tests/core/ports/listener_child.h: a child of the test that holds sockets until it is signalled.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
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

// What else the child does before it reports.
struct ChildOptions {
    // The folder it works in (it changes to it first); empty: the test's own.
    std::string working_folder;
    // Children of its own it starts, each listening on a TCP port of its own on 127.0.0.1 (the child's
    // sockets closed in them), and ignoring the terminate signal when the child does.
    int listening_children = 0;
};

// One process the child started, with the port it listens on.
struct GrandChild {
    pid_t pid = -1;
    std::uint16_t port = 0;
};

// Forks a child (same command line as the test) that opens the sockets, reports their ports and then
// waits for signals, optionally ignoring the terminate signal. Ended with SIGKILL and reaped when it goes;
// the processes it started are ended with it.
class ListenerChild {
public:
    explicit ListenerChild(
        std::initializer_list<SocketSpec> sockets, bool ignore_terminate = false, ChildOptions options = {});
    ~ListenerChild();
    ListenerChild(ListenerChild const&) = delete;
    ListenerChild& operator=(ListenerChild const&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] std::uint32_t upid() const { return static_cast<std::uint32_t>(m_pid); }
    // The bound ports, one per socket, in order; empty when the child could not open them.
    [[nodiscard]] std::vector<std::uint16_t> const& ports() const { return m_ports; }
    // The listening children it started (ChildOptions::listening_children), in order.
    [[nodiscard]] std::vector<GrandChild> const& children() const { return m_children; }

    // True while the child has not ended (watched for a moment, so a signal has time to act).
    [[nodiscard]] bool still_running();
    // Waits (a minute at most) for the child to end and returns the signal that ended it: 0 when it exited,
    // -1 when it still runs (it is then killed at the end of the test like any other).
    int wait_for_end();

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
    std::vector<std::uint16_t> m_ports;
    std::vector<GrandChild> m_children;
};

} // namespace pellora::test
