// Both systems' port tools, checked by what must hold of them rather than row by row.
#include "platform/port_tools.h"

#include <gtest/gtest.h>

#include "core/ports/netstat_parser.h"
#include "platform/current_os.h"
#include "tests/support/temp_dir.h"

namespace pellora::platform {
namespace {

// Counts without the parser, to have a number to hold it to. It counts occurrences of the word,
// which equals the lines as long as each has it once.
std::size_t listening_lines(std::string const& output)
{
    std::size_t count = 0;
    for (std::size_t at = output.find("LISTEN"); at != std::string::npos; at = output.find("LISTEN", at + 1))
        ++count;
    return count;
}

TEST(PortTools, EachSystemsToolsAreAbsolutePathsAndItsSeparatorReadsItsOwnNetstat)
{
    struct System {
        char const* name;
        PortTools tools;
        // The name of a recorded netstat output in the test data, which lets both systems'
        // separators be checked on either one.
        char const* recorded;
    };
    System const systems[] = {
        { "linux", port_tools_linux(), "netstat_linux.txt" },
        { "macos", port_tools_macos(), "netstat_macos.txt" },
    };
    for (auto const& system : systems) {
        SCOPED_TRACE(system.name);
        auto const& tools = system.tools;
        // Looks at the path's form only, as the other system's tools need not exist here.
        EXPECT_TRUE(tools.lsof.is_absolute() && tools.lsof.filename() == "lsof") << tools.lsof;
        EXPECT_TRUE(tools.netstat.is_absolute() && tools.netstat.filename() == "netstat") << tools.netstat;
        EXPECT_FALSE(tools.netstat_args.empty());
        EXPECT_TRUE(tools.kernel_sockets) << "the kernel's table is read first everywhere";
        // Every listening line of what this system's netstat prints gives its port with this separator.
        auto const output
            = test::read_file(std::filesystem::path(PELLORA_TEST_DATA) / "ports" / system.recorded);
        // Without a listening line the comparison below would pass as 0 equals 0.
        ASSERT_GT(listening_lines(output), 0u);
        EXPECT_EQ(
            parse_netstat_listening(output, tools.netstat_port_separator).size(), listening_lines(output));
    }
}

TEST(PortTools, TheBuildPicksItsSystemsTools)
{
    EXPECT_EQ(port_tools(), kCurrentOs == Os::MacOs ? port_tools_macos() : port_tools_linux());
}

} // namespace
} // namespace pellora::platform
