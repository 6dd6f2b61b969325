/*
 * Checks how the address of the statistics service is reduced to an origin and where its settings
 * come from. The origin ends up in the content policy, so an address that is not plainly a web
 * address must give none. The build's settings apply unless automation is on, when test variables
 * may replace them.
 */
#include "shell/common/stats_config.h"

#include <map>

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(WebOrigin, KeepsSchemeHostAndPortOfWebAddressesOnly)
{
    struct Case {
        char const* url;
        std::optional<std::string> origin;
    };
    // Bracketed IPv6 hosts and explicit ports are kept, but a user name, an empty port, an empty
    // host or a port above 65535, such as 99999999, gives no origin.
    Case const cases[] = {
        { "http://127.0.0.1:1337/parse", "http://127.0.0.1:1337" },
        { "HTTPS://Stats.Example.org/parse?x#y", "https://stats.example.org" },
        { "https://stats.example.org", "https://stats.example.org" },
        { "http://[::1]:8080/parse", "http://[::1]:8080" },
        { "", std::nullopt },
        { "stats.example.org/parse", std::nullopt },
        { "ftp://stats.example.org", std::nullopt },
        { "javascript://x", std::nullopt },
        { "https://user:pw@stats.example.org/", std::nullopt },
        { "https://stats.example.org:/", std::nullopt },
        { "https://stats.example.org:99999999/", std::nullopt },
        { "https:///parse", std::nullopt },
        // Anything that would add a source or a directive to the policy.
        { "https://a.org b.org/", std::nullopt },
        { "https://a.org;script-src/", std::nullopt },
        { "https://*.example.org/", std::nullopt },
        { "http://[::1;x]/", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(web_origin(c.url), c.origin);
    }
}

TEST(StatsConfig, TheWindowTestsMayNameTheirOwnServiceUnderAutomationOnly)
{
    std::map<std::string, std::string> vars = {
        { "PELLORA_TEST_STATS_URL", "http://127.0.0.1:40000/parse" },
        { "PELLORA_TEST_STATS_APP_ID", "test-app" },
    };
    // Refers to vars itself, so the new map assigned further down is what the last call sees.
    auto env = [&](char const* name) -> char const* {
        auto found = vars.find(name);
        return found == vars.end() ? nullptr : found->second.c_str();
    };
    StatsConfig const build { "https://stats.example.org/parse", "pellora" };

    // Without automation the variables are ignored even though both are set.
    EXPECT_EQ(stats_config(build, false, env), build);
    EXPECT_EQ(stats_config(build, true, env), (StatsConfig { "http://127.0.0.1:40000/parse", "test-app" }));

    vars = { { "PELLORA_TEST_STATS_URL", "" } };
    // A variable that is set but empty still replaces the address, while the missing id falls back
    // to the build's.
    EXPECT_EQ(stats_config(build, true, env), (StatsConfig { "", "pellora" }));
}

TEST(StatsConfig, AnAddressThatIsNoWebAddressMeansNoService)
{
    auto none = [](char const*) -> char const* { return nullptr; };
    EXPECT_EQ(stats_config({ "file:///etc/passwd", "pellora" }, false, none).server_url, "");
}

} // namespace
} // namespace pellora
