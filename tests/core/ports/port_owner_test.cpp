// Who a listener works for, as the scan tells it about real processes: the folder it works in, its
// connections, the service or container its control groups name, and a kill that leaves a service to its
// manager.
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/ports/kill_port.h"
#include "core/ports/listening_ports.h"
#include "core/ports/scan_listening_ports.h"
#include "platform/cloexec.h"
#include "tests/core/ports/listener_child.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using test::SocketSpec;

std::vector<PortEntry> scan()
{
    auto entries = scan_listening_ports(platform::port_tools());
    EXPECT_TRUE(entries) << entries.error();
    return entries ? *entries : std::vector<PortEntry> {};
}

std::optional<PortEntry> entry_of(
    std::vector<PortEntry> const& entries, std::uint32_t pid, std::uint16_t port)
{
    auto found = std::find_if(
        entries.begin(), entries.end(), [&](PortEntry const& e) { return e.pid == pid && e.port == port; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

// A client of this test connected to 127.0.0.1:port; the kernel completes the connection whether or not
// the listener accepts it.
platform::UniqueFd connect_to(std::uint16_t port)
{
    auto socket = platform::open_socket(AF_INET, SOCK_STREAM);
    EXPECT_TRUE(socket);
    if (!socket)
        return {};
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(socket->get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return std::move(*socket);
}

TEST(PortOwner, AListenerStartedInAFolderIsShownThereWithTheConnectionsMadeToIt)
{
    test::TempDir folder;
    auto const canonical = fs::canonical(folder.path()).string();
    test::ListenerChild server({ { .protocol = SocketSpec::Tcp },
                                   { .family = SocketSpec::IPv6Loopback, .same_port_as_previous = true },
                                   { .protocol = SocketSpec::Udp } },
        false, { .working_folder = canonical });
    ASSERT_EQ(server.ports().size(), 3u);
    auto const port = server.ports()[0];

    auto before = entry_of(scan(), server.upid(), port);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->cwd, canonical);
    EXPECT_EQ(before->connections, 0u);
    EXPECT_EQ(before->service, std::nullopt);
    EXPECT_EQ(before->container, std::nullopt);

    // Two clients, one of them on the IPv6 twin: both come in to the same entry.
    auto first = connect_to(port);
    auto second = platform::open_socket(AF_INET6, SOCK_STREAM);
    ASSERT_TRUE(second);
    sockaddr_in6 v6 {};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    v6.sin6_addr = in6addr_loopback;
    ASSERT_EQ(connect(second->get(), reinterpret_cast<sockaddr*>(&v6), sizeof v6), 0);
    std::optional<PortEntry> after;
    ASSERT_TRUE(test::wait_until([&] {
        after = entry_of(scan(), server.upid(), port);
        return after && after->connections == 2u;
    })) << (after ? std::to_string(after->connections.value_or(99)) : "not listed");

    // The UDP socket of the same process: its folder, no connections.
    auto udp = entry_of(scan(), server.upid(), server.ports()[2]);
    ASSERT_TRUE(udp);
    EXPECT_EQ(udp->cwd, canonical);
    EXPECT_EQ(udp->connections, std::nullopt);

    // A connection closed is no longer counted.
    first.close();
    ASSERT_TRUE(test::wait_until([&] {
        after = entry_of(scan(), server.upid(), port);
        return after && after->connections == 1u;
    }));
}

TEST(PortOwner, SocketsWithoutTheirProcessCarryNoneOfItsFacts)
{
    // Whatever the machine holds besides: another user's sockets and those whose process is out of sight
    // tell nothing of a process, so they carry no folder, service, container or connections.
    test::ListenerChild own({ { .protocol = SocketSpec::Tcp } });
    ASSERT_EQ(own.ports().size(), 1u);
    for (auto const& entry : scan()) {
        SCOPED_TRACE(std::to_string(entry.port) + " " + std::to_string(entry.pid));
        if (entry.pid != 0)
            continue;
        EXPECT_EQ(entry.cwd, std::nullopt);
        EXPECT_EQ(entry.service, std::nullopt);
        EXPECT_EQ(entry.service_manager, std::nullopt);
        EXPECT_EQ(entry.container, std::nullopt);
        EXPECT_EQ(entry.connections, std::nullopt);
    }
    auto mine = entry_of(scan(), own.upid(), own.ports()[0]);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->cwd);
    EXPECT_TRUE(mine->connections);
}

TEST(PortOwner, ListeningPortsNamesEveryPortOnceWithoutLookingAtProcesses)
{
    test::ListenerChild server({ { .protocol = SocketSpec::Tcp },
        { .family = SocketSpec::IPv6Loopback, .same_port_as_previous = true },
        { .protocol = SocketSpec::Udp } });
    ASSERT_EQ(server.ports().size(), 3u);
    auto const ports = list_listening_ports(platform::port_tools());
    ASSERT_TRUE(ports) << ports.error();
    EXPECT_TRUE(std::is_sorted(ports->begin(), ports->end()));
    EXPECT_EQ(std::adjacent_find(ports->begin(), ports->end()), ports->end());
    EXPECT_EQ(std::count(ports->begin(), ports->end(), server.ports()[0]), 1);
    EXPECT_EQ(std::count(ports->begin(), ports->end(), server.ports()[2]), 1);
    auto const port = server.ports()[0];
    ASSERT_EQ(force_kill_port(server.upid(), port, platform::port_tools()).value().ended, true);
    server.wait_for_end();
    auto const later = list_listening_ports(platform::port_tools());
    ASSERT_TRUE(later);
    EXPECT_EQ(std::count(later->begin(), later->end(), port), 0);
}

// A control group this test makes in systemd's named hierarchy, removed (with the groups below it) at the
// end, once the processes moved into it have ended. Only where no systemd runs the machine: a running
// systemd owns its hierarchy.
class TestControlGroups {
public:
    TestControlGroups()
        : m_root("/sys/fs/cgroup/systemd/pellora-test-" + std::to_string(getpid()))
    {
    }
    ~TestControlGroups()
    {
        // Deepest first; a group still holding a process cannot be removed and stays for its owner to see.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            ::rmdir(it->c_str());
        ::rmdir(m_root.c_str());
    }
    [[nodiscard]] static std::string why_not()
    {
        if (geteuid() != 0)
            return "making control groups needs root";
        if (fs::exists("/run/systemd/system"))
            return "systemd runs this machine and owns its control groups (the transient unit test covers "
                   "it)";
        if (access("/sys/fs/cgroup/systemd/cgroup.procs", W_OK) != 0)
            return "no writable named systemd hierarchy at /sys/fs/cgroup/systemd";
        return {};
    }
    // Moves the process into the group at `relative` (made with its parents).
    bool move(pid_t pid, std::string const& relative)
    {
        auto const group = m_root / relative;
        std::error_code error;
        fs::create_directories(group, error);
        if (error)
            return false;
        for (auto at = group; at != m_root; at = at.parent_path()) {
            if (std::find(m_made.begin(), m_made.end(), at) == m_made.end())
                m_made.insert(std::upper_bound(m_made.begin(), m_made.end(), at), at);
        }
        std::ofstream(group / "cgroup.procs") << pid << "\n";
        return test::read_file("/proc/" + std::to_string(pid) + "/cgroup").find(relative)
            != std::string::npos;
    }

private:
    fs::path m_root;
    std::vector<fs::path> m_made; // sorted, so parents come before their groups
};

TEST(PortOwner, AListenerInAServicesGroupIsNamedAndLeftToItsManagerAndOneInAContainersIsNamed)
{
    if (auto const why = TestControlGroups::why_not(); !why.empty())
        GTEST_SKIP() << why;
    std::string const id = "3f2a9c1e0b7d4e5f8a6b9c0d1e2f3a4b5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f";
    TestControlGroups groups;
    test::ListenerChild database({ { .protocol = SocketSpec::Tcp } });
    test::ListenerChild contained({ { .protocol = SocketSpec::Tcp } });
    ASSERT_EQ(database.ports().size(), 1u);
    ASSERT_EQ(contained.ports().size(), 1u);
    ASSERT_TRUE(groups.move(database.pid(), "system.slice/pellora-test-db.service"));
    ASSERT_TRUE(groups.move(contained.pid(), "system.slice/docker-" + id + ".scope"));

    auto const entries = scan();
    auto const db = entry_of(entries, database.upid(), database.ports()[0]);
    auto const box = entry_of(entries, contained.upid(), contained.ports()[0]);
    ASSERT_TRUE(db);
    ASSERT_TRUE(box);
    EXPECT_EQ(db->service, "pellora-test-db.service");
    EXPECT_EQ(db->service_manager, "system");
    EXPECT_EQ(db->container, std::nullopt);
    EXPECT_EQ(box->container, id);
    EXPECT_EQ(box->service, std::nullopt);

    auto const refusal = db->process_name + " (PID " + std::to_string(database.pid())
        + ") is run by the service pellora-test-db.service; stop it with: systemctl stop "
          "pellora-test-db.service";
    for (auto kill : { kill_port, force_kill_port }) {
        auto const result
            = kill(database.upid(), database.ports()[0], platform::port_tools(), kTerminateWait);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), refusal);
    }
    EXPECT_TRUE(database.still_running());
    // A container's process is the user's to end.
    EXPECT_TRUE(kill_port(contained.upid(), contained.ports()[0], platform::port_tools()).value().ended);
    EXPECT_EQ(contained.wait_for_end(), SIGTERM);
}

TEST(PortOwner, AListenerInATransientUserUnitIsNamedAndStoppedOnlyThroughSystemctl)
{
    if (test::run_program({ "systemctl", "--user", "is-system-running" }).out.empty())
        GTEST_SKIP() << "no systemd user manager here (systemctl --user cannot reach one)";
    test::TempDir dir;
    auto const unit = "pellora-test-" + std::to_string(getpid()) + ".service";
    auto const port_file = (dir / "port").string();
    auto const started
        = test::run_program({ "systemd-run", "--user", "--collect", "--unit=" + unit, "--", "python3", "-c",
            "import socket,time\ns=socket.socket()\ns.bind(('127.0.0.1',0))\ns.listen()\nopen('" + port_file
                + ".part','w').write(str(s.getsockname()[1]))\nimport os\nos.rename('" + port_file
                + ".part','" + port_file + "')\ntime.sleep(600)\n" });
    ASSERT_EQ(started.status, 0) << started.err;
    struct Stop {
        std::string unit;
        ~Stop() { (void)test::run_program({ "systemctl", "--user", "stop", unit }); }
    } stop { unit };
    ASSERT_TRUE(test::wait_until([&] { return fs::exists(port_file); }));
    auto const port = static_cast<std::uint16_t>(std::stoul(test::read_file(port_file)));
    auto const entries = scan();
    auto const found = std::find_if(
        entries.begin(), entries.end(), [&](PortEntry const& e) { return e.port == port && e.pid != 0; });
    ASSERT_NE(found, entries.end());
    EXPECT_EQ(found->service, unit);
    EXPECT_EQ(found->service_manager, "user");
    auto const result = kill_port(found->pid, port, platform::port_tools());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
        found->process_name + " (PID " + std::to_string(found->pid) + ") is run by the service " + unit
            + "; stop it with: systemctl --user stop " + unit);
}

} // namespace
} // namespace pellora
