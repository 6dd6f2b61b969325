#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/core/ports/listener_child.h"
#include "tests/support/process.h"

namespace pellora {
namespace {

TEST(PortCommands, ScanPortsListsAListenerOfTheMachine)
{
    test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
    ASSERT_EQ(listener.ports().size(), 1u);
    auto result = test::invoke("scan_ports");
    ASSERT_EQ(result.status, 0) << result.err;
    auto const entries = nlohmann::ordered_json::parse(result.out);
    ASSERT_TRUE(entries.is_array());
    auto const found = std::find_if(entries.begin(), entries.end(), [&](auto const& entry) {
        return entry["pid"] == listener.pid() && entry["port"] == listener.ports()[0];
    });
    ASSERT_NE(found, entries.end()) << result.out;
    std::vector<std::string> keys;
    for (auto const& [key, value] : found->items())
        keys.push_back(key);
    EXPECT_EQ(
        keys, (std::vector<std::string> { "port", "protocol", "pid", "process_name", "command", "user" }));
    EXPECT_EQ((*found)["protocol"], "TCP");
}

TEST(PortCommands, KillPortRefusesSystemPids)
{
    auto result = test::invoke("kill_port", R"({"pid": 99})");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Refusing to kill system process (PID 99 < 100)\n");
}

TEST(PortCommands, CheckPortAvailableAnswersABoolean)
{
    test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
    auto result
        = test::invoke("check_port_available", R"({"port": )" + std::to_string(listener.ports()[0]) + "}");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "false\n");
}

} // namespace
} // namespace pellora
