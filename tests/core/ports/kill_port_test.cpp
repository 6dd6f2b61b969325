#include "core/ports/kill_port.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/ports/scan_listening_ports.h"
#include "core/ports/validate_killable_pid.h"
#include "platform/cloexec.h"
#include "tests/core/ports/fake_port_tools.h"
#include "tests/core/ports/listener_child.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

using test::SocketSpec;

std::string const kLsofHeader = "COMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE NAME\n";

std::string lsof_tcp_line(std::uint32_t pid, std::uint16_t port)
{
    return "proc " + std::to_string(pid) + " root 3u IPv4 0x1 0t0 TCP 127.0.0.1:" + std::to_string(port)
        + " (LISTEN)\n";
}

// The error text of a kill, or "ok".
template <class Kill>
std::string outcome(Kill kill, std::uint32_t pid, platform::PortTools const& tools = platform::port_tools())
{
    auto result = kill(pid, std::nullopt, tools);
    return result ? "ok" : result.error();
}

TEST(KillPort, EndsTheProcessBehindAPort)
{
    test::ListenerChild listener({ { .protocol = SocketSpec::Tcp } });
    ASSERT_EQ(listener.ports().size(), 1u);
    EXPECT_EQ(outcome(kill_port, listener.upid()), "ok");
    EXPECT_EQ(listener.wait_for_end(), SIGTERM);
}

TEST(KillPort, ForceKillEndsAProcessThatIgnoresTheTerminateSignal)
{
    // It holds only a UDP socket: UDP entries count as listening ports too.
    test::ListenerChild stubborn({ { .protocol = SocketSpec::Udp } }, /*ignore_terminate=*/true);
    ASSERT_EQ(stubborn.ports().size(), 1u);
    EXPECT_EQ(outcome(kill_port, stubborn.upid()), "ok");
    EXPECT_TRUE(stubborn.still_running());
    EXPECT_EQ(outcome(force_kill_port, stubborn.upid()), "ok");
    EXPECT_EQ(stubborn.wait_for_end(), SIGKILL);
}

TEST(KillPort, RefusesAProcessWithoutAListeningPort)
{
    test::ListenerChild idle({});
    auto const expected = "PID " + std::to_string(idle.pid()) + " is not associated with any listening port";
    EXPECT_EQ(outcome(kill_port, idle.upid()), expected);
    EXPECT_EQ(outcome(force_kill_port, idle.upid()), expected);
    EXPECT_TRUE(idle.still_running());
}

TEST(KillPort, RefusesSystemPidsWithoutScanning)
{
    test::FakePortTools fake({ .lsof_tcp = kLsofHeader, .lsof_udp = kLsofHeader });
    for (std::uint32_t pid : { 0u, 1u, 99u }) {
        SCOPED_TRACE(pid);
        auto const expected = "Refusing to kill system process (PID " + std::to_string(pid) + " < 100)";
        EXPECT_EQ(outcome(kill_port, pid, fake.tools()), expected);
        EXPECT_EQ(outcome(force_kill_port, pid, fake.tools()), expected);
    }
    EXPECT_EQ(fake.calls(), "");
    // 100 is not a system pid: it is checked against a scan.
    EXPECT_EQ(outcome(kill_port, 100, fake.tools()), "PID 100 is not associated with any listening port");
    EXPECT_NE(fake.calls(), "");
}

TEST(KillPort, AListedProcessThatIsGoneIsNotFound)
{
    // 4294967295 would read as -1, "every process", if it were ever passed to the system as it is.
    test::FakePortTools fake({
        .lsof_tcp = kLsofHeader + lsof_tcp_line(5000001, 8080) + lsof_tcp_line(4294967295u, 8081),
        .lsof_udp = kLsofHeader,
    });
    for (std::uint32_t pid : { 5000001u, 4294967295u }) {
        SCOPED_TRACE(pid);
        auto const expected = "Process " + std::to_string(pid) + " not found";
        EXPECT_EQ(outcome(kill_port, pid, fake.tools()), expected);
        EXPECT_EQ(outcome(force_kill_port, pid, fake.tools()), expected);
    }
}

TEST(KillPort, AProcessOfAnotherUserCannotBeSignalled)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a process of another user: runs when the suite runs as root";
    test::ListenerChild root_listener({ { .protocol = SocketSpec::Tcp } });
    ASSERT_EQ(root_listener.ports().size(), 1u);
    // lsof run by an ordinary user does not see root's sockets, so the scan's lsof prints the line.
    test::FakePortTools fake({
        .lsof_tcp = kLsofHeader + lsof_tcp_line(root_listener.upid(), root_listener.ports()[0]),
        .lsof_udp = kLsofHeader,
    });
    test::give_to_unprivileged(fake.dir().path().string());
    auto const pid = root_listener.upid();
    auto const answers = test::run_unprivileged([&] {
        return outcome(kill_port, pid, fake.tools()) + "|" + outcome(force_kill_port, pid, fake.tools());
    });
    EXPECT_EQ(answers,
        "Failed to kill process " + std::to_string(pid) + "|Failed to force kill process "
            + std::to_string(pid));
    EXPECT_TRUE(root_listener.still_running());
}

// The error text of a kill given the row's port, or "ok".
template <class Kill> std::string outcome_on_port(Kill kill, std::uint32_t pid, std::uint16_t port)
{
    auto result = kill(pid, port, platform::port_tools());
    return result ? "ok" : result.error();
}

TEST(KillPortOfARow, EndsTheProcessThatStillHoldsThePortAtTheSignal)
{
    test::ListenerChild tcp({ { .protocol = SocketSpec::Tcp, .family = SocketSpec::IPv6Loopback } });
    ASSERT_EQ(tcp.ports().size(), 1u);
    EXPECT_EQ(outcome_on_port(kill_port, tcp.upid(), tcp.ports()[0]), "ok");
    EXPECT_EQ(tcp.wait_for_end(), SIGTERM);

    test::ListenerChild udp({ { .protocol = SocketSpec::Udp } }, /*ignore_terminate=*/true);
    ASSERT_EQ(udp.ports().size(), 1u);
    EXPECT_EQ(outcome_on_port(force_kill_port, udp.upid(), udp.ports()[0]), "ok");
    EXPECT_EQ(udp.wait_for_end(), SIGKILL);
}

TEST(KillPortOfARow, AStaleRowNeverEndsTheProcessThatNowHasItsNumber)
{
    // The row was scanned when another process held its port; the number is now an unrelated listener's
    // (as after the old one ended and the number was given again), which holds another port.
    test::ListenerChild row_port({ { .protocol = SocketSpec::Tcp } });
    test::ListenerChild unrelated({ { .protocol = SocketSpec::Tcp } });
    ASSERT_EQ(row_port.ports().size(), 1u);
    ASSERT_EQ(unrelated.ports().size(), 1u);
    auto const expected = "Process " + std::to_string(unrelated.pid()) + " no longer listens on port "
        + std::to_string(row_port.ports()[0]) + "; scan the ports again";
    EXPECT_EQ(outcome_on_port(kill_port, unrelated.upid(), row_port.ports()[0]), expected);
    EXPECT_EQ(outcome_on_port(force_kill_port, unrelated.upid(), row_port.ports()[0]), expected);
    EXPECT_TRUE(unrelated.still_running());
    EXPECT_TRUE(row_port.still_running());

    // A process that has ended is not found, with or without its port.
    test::ListenerChild gone({ { .protocol = SocketSpec::Tcp } });
    auto const pid = gone.upid();
    auto const port = gone.ports()[0];
    ASSERT_EQ(outcome_on_port(force_kill_port, pid, port), "ok");
    gone.wait_for_end();
    EXPECT_EQ(outcome_on_port(kill_port, pid, port), "Process " + std::to_string(pid) + " not found");
}

TEST(KillPortOfARow, RefusesPelloraItselfAndSystemPids)
{
    // This test's own process stands for Pellora: it holds a listening socket, as under --automation.
    auto socket = platform::open_socket(AF_INET, SOCK_STREAM);
    ASSERT_TRUE(socket);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(socket->get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(socket->get(), 1), 0);
    ASSERT_EQ(getsockname(socket->get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    auto const own = static_cast<std::uint32_t>(getpid());
    auto const expected = "Refusing to kill Pellora itself (PID " + std::to_string(own) + ")";
    EXPECT_EQ(outcome_on_port(force_kill_port, own, ntohs(address.sin_port)), expected);
    EXPECT_EQ(outcome(force_kill_port, own), expected);
    EXPECT_EQ(outcome_on_port(kill_port, 99, 53), "Refusing to kill system process (PID 99 < 100)");

    // The scan marks Pellora's own listener, so the window never offers to end it.
    auto const entries = scan_listening_ports(platform::port_tools());
    ASSERT_TRUE(entries);
    auto const mine = std::find_if(entries->begin(), entries->end(),
        [&](PortEntry const& e) { return e.pid == own && e.port == ntohs(address.sin_port); });
    ASSERT_NE(mine, entries->end());
    EXPECT_TRUE(mine->is_pellora);
    EXPECT_FALSE(mine->other_user);
}

TEST(KillPortOfARow, AProcessOfAnotherUserIsRefusedWithThePortToo)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a process of another user: runs when the suite runs as root";
    test::ListenerChild root_listener({ { .protocol = SocketSpec::Tcp } });
    ASSERT_EQ(root_listener.ports().size(), 1u);
    auto const pid = root_listener.upid();
    auto const port = root_listener.ports()[0];
    auto const answers = test::run_unprivileged([&] {
        return outcome_on_port(kill_port, pid, port) + "|" + outcome_on_port(force_kill_port, pid, port);
    });
    EXPECT_EQ(answers,
        "Failed to kill process " + std::to_string(pid) + "|Failed to force kill process "
            + std::to_string(pid));
    EXPECT_TRUE(root_listener.still_running());
}

TEST(ValidateKillablePid, AcceptsAPidThatHoldsAPort)
{
    test::ListenerChild listener({ { .protocol = SocketSpec::Tcp } });
    EXPECT_TRUE(validate_killable_pid(listener.upid(), platform::port_tools()));
    EXPECT_TRUE(listener.still_running());
}

} // namespace
} // namespace pellora
