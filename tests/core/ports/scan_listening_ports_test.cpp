#include "core/ports/scan_listening_ports.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "tests/core/ports/fake_port_tools.h"
#include "tests/core/ports/listener_child.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// This test's command line as the process table holds it, arguments joined with blanks.
std::string own_command_line()
{
    auto command = test::read_file("/proc/self/cmdline");
    if (!command.empty() && command.back() == '\0')
        command.pop_back();
    std::replace(command.begin(), command.end(), '\0', ' ');
    return command;
}

std::string const kLsofHeader = "COMMAND     PID   USER   FD   TYPE DEVICE SIZE/OFF NODE NAME\n";

// An lsof line; pids from 5000000 on are above any system's largest process id, so they name no process.
std::string lsof_line(std::string const& name, std::uint32_t pid, std::string const& user,
    std::string const& protocol, std::string const& address)
{
    return name + " " + std::to_string(pid) + " " + user + " 3u IPv4 0x1f2e3d 0t0 " + protocol + " " + address
        + (protocol == "TCP" ? " (LISTEN)\n" : "\n");
}

TEST(ScanListeningPorts, MergesThePassesOncePerPortAndPidSortedByPort)
{
    auto const self = static_cast<std::uint32_t>(getpid());
    test::FakePortTools fake({
        .lsof_tcp = kLsofHeader + lsof_line("node", 5000001, "ann", "TCP", "127.0.0.1:8080")
            + lsof_line("node", 5000001, "ann", "TCP", "[::1]:8080")
            + lsof_line("self", self, "me", "TCP", "*:3000")
            + lsof_line("java", 5000002, "bob", "TCP", "*:8080"),
        .lsof_udp = kLsofHeader + lsof_line("self", self, "me", "UDP", "*:3000")
            + lsof_line("dnsd", 5000003, "carl", "UDP", "*:8080")
            + lsof_line("dnsd", 5000003, "carl", "UDP", "*:53"),
        .netstat = "tcp 0 0 0.0.0.0:9999 0.0.0.0:* LISTEN\n",
    });
    auto entries = scan_listening_ports(fake.tools());
    ASSERT_TRUE(entries) << entries.error();
    // Without a process to read, the command is the process name. The UDP socket on 3000 belongs to the
    // pid that already has 3000 over TCP, so it adds nothing.
    // This test's own process stands for Pellora's: it is marked so, and the folder it works in is read
    // (lsof does not tell the connections).
    PortEntry own { 3000, "TCP", self, "self", own_command_line(), "me", false, true };
    own.cwd = fs::current_path().string();
    std::vector<PortEntry> const expected = {
        { 53, "UDP", 5000003, "dnsd", "dnsd", "carl" },
        own,
        { 8080, "TCP", 5000001, "node", "node", "ann" },
        { 8080, "TCP", 5000002, "java", "java", "bob" },
        { 8080, "UDP", 5000003, "dnsd", "dnsd", "carl" },
    };
    EXPECT_EQ(*entries, expected);
    // netstat only runs when lsof lists no TCP port.
    EXPECT_EQ(fake.calls(), "lsof -iTCP -P -n -sTCP:LISTEN\nlsof -i UDP -P -n\n");
}

TEST(ScanListeningPorts, NetstatSuppliesTheTcpPortsWhenLsofListsNone)
{
    test::FakePortTools fake({
        .lsof_tcp = kLsofHeader,
        .lsof_udp = kLsofHeader + lsof_line("mdns", 5000004, "ann", "UDP", "*:8080"),
        .netstat = test::read_file(std::string(PELLORA_TEST_DATA) + "/ports/netstat_macos.txt"),
        .table = platform::port_tools_macos(),
    });
    auto entries = scan_listening_ports(fake.tools());
    ASSERT_TRUE(entries) << entries.error();
    // The tcp4 and tcp6 lines of 8080 give one entry; the UDP socket on 8080 has a pid and stays.
    std::vector<PortEntry> const expected = {
        { 5000, "TCP", 0, "unknown", "", "" },
        { 8080, "TCP", 0, "unknown", "", "" },
        { 8080, "UDP", 5000004, "mdns", "mdns", "ann" },
    };
    EXPECT_EQ(*entries, expected);
    EXPECT_EQ(fake.calls(), "lsof -iTCP -P -n -sTCP:LISTEN\nnetstat -anp tcp\nlsof -i UDP -P -n\n");
}

TEST(ScanListeningPorts, LaterToolsThatFailAreLeftOut)
{
    // No netstat at its path, and an lsof whose UDP run prints nothing usable.
    test::FakePortTools fake({ .lsof_tcp = kLsofHeader, .lsof_udp = "lsof: WARNING: can't stat()\n" });
    auto entries = scan_listening_ports(fake.tools());
    ASSERT_TRUE(entries) << entries.error();
    EXPECT_TRUE(entries->empty());
}

TEST(ScanListeningPorts, FailsWhenLsofCannotBeStarted)
{
    test::TempDir dir;
    auto tools = platform::port_tools_linux();
    tools.kernel_sockets = false;
    tools.lsof = dir / "lsof";
    auto entries = scan_listening_ports(tools);
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error(), "Failed to run lsof: No such file or directory");
}

// Development ports to try for a listener, 5173 first.
std::vector<std::uint16_t> const kDevPorts
    = { 5173, 5174, 4200, 3000, 3001, 8080, 8000, 5000, 4321, 6006, 8888, 9000 };

TEST(ScanListeningPorts, FindsTheListenersOfRealProcesses)
{
    using test::SocketSpec;
    // A development server on IPv4 and IPv6 with a UDP socket beside it.
    test::ListenerChild dev({
        { .candidates = kDevPorts },
        { .family = SocketSpec::IPv6Loopback, .same_port_as_previous = true },
        { .protocol = SocketSpec::Udp },
    });
    ASSERT_EQ(dev.ports().size(), 3u);
    // Two processes sharing one port.
    test::ListenerChild first({ { .reuse_port = true } });
    ASSERT_EQ(first.ports().size(), 1u);
    test::ListenerChild second({ { .candidates = { first.ports()[0] }, .reuse_port = true } });
    ASSERT_EQ(second.ports().size(), 1u);

    auto entries = scan_listening_ports(platform::port_tools());
    ASSERT_TRUE(entries) << entries.error();

    auto of = [&](std::uint32_t pid) {
        std::vector<PortEntry> found;
        std::copy_if(entries->begin(), entries->end(), std::back_inserter(found),
            [&](PortEntry const& entry) { return entry.pid == pid; });
        return found;
    };
    auto const user = std::string(getpwuid(geteuid())->pw_name);
    auto const command = own_command_line();
    // The children run this test's program: lsof prints the start of its name.
    auto const comm = test::read_file("/proc/self/comm");
    auto const dev_entries = of(dev.upid());
    ASSERT_EQ(dev_entries.size(), 2u);
    // It works in this test's folder; nothing has connected to it yet. The UDP socket has no connections.
    PortEntry tcp { dev.ports()[0], "TCP", dev.upid(), dev_entries[0].process_name, command, user };
    tcp.cwd = fs::current_path().string();
    tcp.connections = 0;
    PortEntry udp { dev.ports()[2], "UDP", dev.upid(), dev_entries[0].process_name, command, user };
    udp.cwd = tcp.cwd;
    EXPECT_EQ(dev_entries[dev.ports()[0] < dev.ports()[2] ? 0 : 1], tcp);
    EXPECT_EQ(dev_entries[dev.ports()[0] < dev.ports()[2] ? 1 : 0], udp);
    EXPECT_FALSE(dev_entries[0].process_name.empty());
    EXPECT_TRUE(comm.starts_with(dev_entries[0].process_name)) << comm;

    auto const shared = first.ports()[0];
    ASSERT_EQ(of(first.upid()).size(), 1u);
    ASSERT_EQ(of(second.upid()).size(), 1u);
    EXPECT_EQ(of(first.upid())[0].port, shared);
    EXPECT_EQ(of(second.upid())[0].port, shared);
    EXPECT_EQ(of(second.upid())[0].command, command);
    EXPECT_TRUE(std::is_sorted(entries->begin(), entries->end(),
        [](PortEntry const& a, PortEntry const& b) { return a.port < b.port; }));
}

TEST(ScanListeningPorts, ListsAnotherUsersListenersBesideTheUsersOwnAsAnotherUsers)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a process of another user: runs when the suite runs as root";
    using test::SocketSpec;
    // Root's listeners, which an ordinary user's scan sees in the socket table but not their process.
    test::ListenerChild root_listener({ { .protocol = SocketSpec::Tcp }, { .protocol = SocketSpec::Udp } });
    ASSERT_EQ(root_listener.ports().size(), 2u);
    auto const tcp = root_listener.ports()[0];
    auto const udp = root_listener.ports()[1];
    auto const answer = test::run_unprivileged([&] {
        // A listener of the user's own, which used to hide everyone else's.
        test::ListenerChild own({ { .protocol = SocketSpec::Tcp } });
        auto entries = scan_listening_ports(platform::port_tools());
        if (!entries)
            return entries.error();
        std::string found;
        for (auto const& e : *entries) {
            if (e.port == tcp || e.port == udp || e.pid == own.upid())
                found += (e.pid == own.upid() ? "own" : std::to_string(e.pid)) + " " + e.protocol + " "
                    + e.user + (e.other_user ? " another user" : "") + "\n";
        }
        return found;
    });
    // The own listener and each of root's, in port order (root's TCP and UDP sockets on their ports).
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = answer.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(answer.substr(at, end - at));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
        (std::vector<std::string> { "0 TCP root another user", "0 UDP root another user", "own TCP nobody" }))
        << answer;
}

TEST(ScanListeningPorts, TheKernelsSocketTableGivesTheEntriesLsofGives)
{
    using test::SocketSpec;
    test::ListenerChild dev({
        { .candidates = kDevPorts },
        { .family = SocketSpec::IPv6Loopback, .same_port_as_previous = true },
        { .protocol = SocketSpec::Udp },
        { .protocol = SocketSpec::Udp, .family = SocketSpec::IPv6Loopback, .same_port_as_previous = true },
    });
    test::ListenerChild many({ {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, { .protocol = SocketSpec::Udp } });
    test::ListenerChild first({ { .reuse_port = true } });
    ASSERT_EQ(first.ports().size(), 1u);
    test::ListenerChild second({ { .candidates = { first.ports()[0] }, .reuse_port = true } });
    ASSERT_EQ(dev.ports().size(), 4u);
    ASSERT_EQ(many.ports().size(), 11u);
    ASSERT_EQ(second.ports().size(), 1u);

    auto kernel_tools = platform::port_tools_linux();
    ASSERT_TRUE(kernel_tools.kernel_sockets);
    auto lsof_tools = kernel_tools;
    lsof_tools.kernel_sockets = false;
    auto kernel = scan_listening_ports(kernel_tools);
    auto lsof = scan_listening_ports(lsof_tools);
    ASSERT_TRUE(kernel) << kernel.error();
    ASSERT_TRUE(lsof) << lsof.error();

    std::uint32_t const ours[] = { dev.upid(), many.upid(), first.upid(), second.upid() };
    auto only_ours = [&](std::vector<PortEntry> const& entries) {
        std::vector<PortEntry> found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found), [&](PortEntry const& entry) {
            return std::find(std::begin(ours), std::end(ours), entry.pid) != std::end(ours);
        });
        return found;
    };
    auto const from_kernel = only_ours(*kernel);
    auto const from_lsof = only_ours(*lsof);
    // dev: one TCP and one UDP entry (the IPv6 twins add nothing); many: ten TCP, one UDP; one each for the
    // two processes sharing a port.
    ASSERT_EQ(from_lsof.size(), 15u);
    ASSERT_EQ(from_kernel.size(), from_lsof.size());
    for (std::size_t i = 0; i < from_lsof.size(); ++i) {
        SCOPED_TRACE(i);
        auto const& k = from_kernel[i];
        auto const& l = from_lsof[i];
        EXPECT_EQ(std::tie(k.port, k.protocol, k.pid, k.command, k.user),
            std::tie(l.port, l.protocol, l.pid, l.command, l.user));
        // lsof cuts the process's name to its first nine characters; the kernel's table has it whole.
        EXPECT_TRUE(k.process_name.starts_with(l.process_name)) << k.process_name << " / " << l.process_name;
    }
}

} // namespace
} // namespace pellora
