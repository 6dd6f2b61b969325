#include "core/ports/kill_port.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/ports/scan_listening_ports.h"
#include "core/ports/validate_killable_pid.h"
#include "platform/cloexec.h"
#include "platform/process_table.h"
#include "tests/core/ports/fake_port_tools.h"
#include "tests/core/ports/listener_child.h"
#include "tests/support/temp_dir.h"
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

// What a kill answered: "ok" when everything it asked to end has ended, the processes still running
// ("still running: 4242 (listener, listening)"), or the error text.
std::string said(Result<KillOutcome> const& result)
{
    if (!result)
        return result.error();
    if (result->ended)
        return "ok";
    std::string text = "still running:";
    for (auto const& process : result->still_running) {
        text += " " + std::to_string(process.pid);
        if (process.listener)
            text += process.listening ? " (listener, listening)" : " (listener)";
    }
    return text;
}

// A wait for a process that is known to ignore the terminate signal: it will not end however long it is.
constexpr std::chrono::milliseconds kShortWait { 200 };

template <class Kill>
std::string outcome(Kill kill, std::uint32_t pid, platform::PortTools const& tools = platform::port_tools(),
    std::chrono::milliseconds wait = kTerminateWait)
{
    return said(kill(pid, std::nullopt, tools, wait));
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
    // Without the row's port the kill cannot tell whether it still listens there, only that it runs.
    EXPECT_EQ(outcome(kill_port, stubborn.upid(), platform::port_tools(), kShortWait),
        "still running: " + std::to_string(stubborn.pid()) + " (listener)");
    EXPECT_TRUE(stubborn.still_running());
    EXPECT_EQ(outcome(force_kill_port, stubborn.upid()), "ok");
    EXPECT_EQ(stubborn.wait_for_end(), SIGKILL);
}

TEST(KillPort, RefusesAProcessWithoutAListeningPort)
{
    test::ListenerChild idle({});
    // The pid is real and belongs to the test's own child, so a signal would reach it. The missing
    // port is the sole ground for refusing.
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
    // An empty log shows that the refusal came before any tool was started.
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
    // Both pids are in the prepared scan, so they pass the floor and the listing and fail at the
    // signal. 5000001 is above 4194304, the highest pid limit on Linux, so no process can have it.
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
    // The other user has to run the scripts in this folder and append to the log there.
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

// What a kill given the row's port answered, as said() tells it.
template <class Kill>
std::string outcome_on_port(
    Kill kill, std::uint32_t pid, std::uint16_t port, std::chrono::milliseconds wait = kTerminateWait)
{
    return said(kill(pid, port, platform::port_tools(), wait));
}

// Whether the process that had this start time is gone: no process has its number now, or another one
// does (the number was given again).
bool gone(pid_t pid, std::optional<std::chrono::system_clock::time_point> started)
{
    return platform::process_start_time(static_cast<std::uint32_t>(pid)) != started;
}

TEST(KillPortTree, EndsAListenerAndTheListeningChildrenItStartedInOneKill)
{
    test::ListenerChild parent({ { .protocol = SocketSpec::Tcp } }, false, { .listening_children = 2 });
    ASSERT_EQ(parent.ports().size(), 1u);
    ASSERT_EQ(parent.children().size(), 2u);
    std::vector<std::optional<std::chrono::system_clock::time_point>> started;
    for (auto const& child : parent.children()) {
        started.push_back(platform::process_start_time(static_cast<std::uint32_t>(child.pid)));
        ASSERT_TRUE(started.back());
    }
    auto const result = kill_port(parent.upid(), parent.ports()[0], platform::port_tools());
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(result->ended);
    EXPECT_EQ(result->signalled, 3u);
    EXPECT_EQ(result->still_running, std::vector<StillRunning> {});
    EXPECT_EQ(parent.wait_for_end(), SIGTERM);
    for (std::size_t i = 0; i < parent.children().size(); ++i)
        EXPECT_TRUE(gone(parent.children()[i].pid, started[i])) << parent.children()[i].pid;

    // Nothing of the tree listens any more.
    auto const entries = scan_listening_ports(platform::port_tools());
    ASSERT_TRUE(entries);
    for (auto const& entry : *entries) {
        for (auto const& child : parent.children())
            EXPECT_NE(entry.pid, static_cast<std::uint32_t>(child.pid));
    }
}

TEST(KillPortTree, SaysWhatIgnoredTheTerminateSignalAndForceKillEndsTheTree)
{
    // The children inherit the listener's ignoring of the terminate signal.
    test::ListenerChild stubborn({ { .protocol = SocketSpec::Tcp } }, true, { .listening_children = 2 });
    ASSERT_EQ(stubborn.children().size(), 2u);
    auto const pid = stubborn.upid();
    auto const port = stubborn.ports()[0];
    auto const asked = kill_port(pid, port, platform::port_tools(), kShortWait);
    ASSERT_TRUE(asked) << asked.error();
    EXPECT_FALSE(asked->ended);
    EXPECT_EQ(asked->signalled, 3u);
    ASSERT_EQ(asked->still_running.size(), 3u);
    // The listener comes first, still listening on the row's port, with its name.
    auto const comm = test::read_file("/proc/self/comm");
    EXPECT_EQ(asked->still_running[0],
        (StillRunning { pid, comm.substr(0, comm.find('\n')), /*listener=*/true, /*listening=*/true }));
    std::vector<std::uint32_t> children;
    for (std::size_t i = 1; i < asked->still_running.size(); ++i) {
        EXPECT_FALSE(asked->still_running[i].listener);
        children.push_back(asked->still_running[i].pid);
    }
    std::sort(children.begin(), children.end());
    std::vector<std::uint32_t> expected;
    for (auto const& child : stubborn.children())
        expected.push_back(static_cast<std::uint32_t>(child.pid));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(children, expected);
    EXPECT_TRUE(stubborn.still_running());

    EXPECT_EQ(outcome_on_port(force_kill_port, pid, port), "ok");
    EXPECT_EQ(stubborn.wait_for_end(), SIGKILL);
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
    // Validation stops short of the signal, so the child must still be alive.
    EXPECT_TRUE(listener.still_running());
}

} // namespace
} // namespace pellora
