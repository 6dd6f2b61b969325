/*
 * Pins the tool paths, arguments and address form used to look up ports on macOS and Linux, and
 * which of the two tables this build uses.
 */
#include "platform/port_tools.h"

#include <gtest/gtest.h>

namespace pellora::platform {
namespace {

TEST(PortTools, EachPlatformHasItsToolsAndAddressForm)
{
    auto const macos = port_tools_macos();
    EXPECT_EQ(macos.lsof, "/usr/sbin/lsof");
    EXPECT_EQ(macos.netstat, "/usr/sbin/netstat");
    EXPECT_EQ(macos.netstat_args, (std::vector<std::string> { "-anp", "tcp" }));
    EXPECT_EQ(macos.netstat_port_separator, '.');
    EXPECT_TRUE(macos.kernel_sockets);

    auto const linux_tools = port_tools_linux();
    EXPECT_EQ(linux_tools.lsof, "/usr/bin/lsof");
    EXPECT_EQ(linux_tools.netstat, "/usr/bin/netstat");
    EXPECT_EQ(linux_tools.netstat_args, (std::vector<std::string> { "-lnt" }));
    EXPECT_EQ(linux_tools.netstat_port_separator, ':');
    EXPECT_TRUE(linux_tools.kernel_sockets);
}

TEST(PortTools, TheBuildPicksItsPlatformsTable) { EXPECT_EQ(port_tools(), port_tools_linux()); }

} // namespace
} // namespace pellora::platform
