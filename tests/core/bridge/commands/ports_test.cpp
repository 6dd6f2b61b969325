/*
 * Drives the port commands through a CoreApp over a temporary home and compares their JSON
 * replies. Two tests use the real machine: a ListenerChild holds a TCP port, and the commands have
 * to notice it. Another swaps the context's port tools for a fake that returns fixed lsof text and
 * records its calls, so both the reply and the tool runs can be compared exactly.
 */
#include "core/bridge/dispatcher.h"

#include <gtest/gtest.h>

#include "tests/core/ports/fake_port_tools.h"
#include "tests/core/ports/listener_child.h"
#include "tests/support/core_app.h"

namespace pellora {
namespace {

struct PortCommands : ::testing::Test {
    test::TempDir home;
    // Built from home's path, so home must stay declared first: members are initialised in
    // declaration order.
    test::CoreApp app { home.path() };
};

TEST_F(PortCommands, ScanPortsListsAListenerOfTheMachine)
{
    test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
    ASSERT_EQ(listener.ports().size(), 1u);
    auto entries = app.call("scan_ports");
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_TRUE(entries->is_array());
    // Other programs may be listening too, so the entry is found by pid and port together, not by
    // position or count.
    auto const found = std::find_if(entries->begin(), entries->end(), [&](auto const& entry) {
        return entry["pid"] == listener.pid() && entry["port"] == listener.ports()[0];
    });
    ASSERT_NE(found, entries->end()) << entries->dump();
    std::vector<std::string> keys;
    for (auto const& [key, value] : found->items())
        keys.push_back(key);
    // Comparing a vector, not a set, pins the order of the keys as well as their names.
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "port", "protocol", "pid", "process_name", "command", "user", "other_user", "is_pellora" }));
    EXPECT_EQ((*found)["protocol"], "TCP");
    EXPECT_EQ((*found)["other_user"], false);
    EXPECT_EQ((*found)["is_pellora"], false);
}

TEST_F(PortCommands, ScanAndKillUseTheToolsOfTheContext)
{
    // The single TCP row, pid 5000001 on *:3000, must become the only entry; the empty UDP output
    // adds none.
    test::FakePortTools fake({
        .lsof_tcp = "COMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE NAME\n"
                    "node 5000001 ann 3u IPv4 0x1f2e3d 0t0 TCP *:3000 (LISTEN)\n",
        .lsof_udp = "",
    });
    app.context().port_tools = fake.tools();
    auto entries = app.call("scan_ports");
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0]["port"], 3000);
    EXPECT_EQ((*entries)[0]["pid"], 5000001);
    // The pid holds no port in what these tools print, so it is refused before any signal.
    EXPECT_EQ(app.call("kill_port", { { "pid", 4243 } }).error(),
        "PID 4243 is not associated with any listening port");
    // Two lsof runs per command: kill_port looks the ports up again instead of relying on the
    // earlier scan.
    EXPECT_EQ(fake.calls(),
        "lsof -iTCP -P -n -sTCP:LISTEN\nlsof -i UDP -P -n\n"
        "lsof -iTCP -P -n -sTCP:LISTEN\nlsof -i UDP -P -n\n");
}

TEST_F(PortCommands, KillPortRefusesSystemPids)
{
    // 99 is the highest pid below the limit of 100.
    EXPECT_EQ(
        app.call("kill_port", { { "pid", 99 } }).error(), "Refusing to kill system process (PID 99 < 100)");
}

TEST_F(PortCommands, CheckPortAvailableAnswersABoolean)
{
    test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
    EXPECT_EQ(app.call("check_port_available", { { "port", listener.ports()[0] } }), json(false));
}

} // namespace
} // namespace pellora
