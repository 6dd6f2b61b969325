/*
 * Checks that parse_netstat_listening returns the ports of listening sockets, unsorted and with
 * duplicates kept, for recorded Linux and macOS output and for handwritten lines that are mostly
 * unusable.
 */
#include "core/ports/netstat_parser.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

std::string recorded(std::string const& name)
{
    return test::read_file(std::string(PELLORA_TEST_DATA) + "/ports/" + name);
}

TEST(NetstatParser, LinuxPrintsThePortAfterTheLastColon)
{
    // `netstat -lnt`, including "tcp6 ... :::3000" and "::1:8080".
    EXPECT_EQ(parse_netstat_listening(recorded("netstat_linux.txt"), ':'),
        (std::vector<std::uint16_t> { 2024, 9000, 9000, 5173, 8080, 3000, 8080 }));
}

TEST(NetstatParser, MacOsPrintsThePortAfterTheLastDot)
{
    // `netstat -anp tcp`: established connections are left out, "*.5000" gives 5000.
    EXPECT_EQ(parse_netstat_listening(recorded("netstat_macos.txt"), '.'),
        (std::vector<std::uint16_t> { 8080, 8080, 5000 }));
}

TEST(NetstatParser, SkipsShortAndUnreadableListenLines)
{
    // Only the first line yields a port, in spite of the blanks around it. The second lacks the
    // peer address, "http" is not a number, 99999 is above 65535, and the last line holds nothing
    // but the state.
    std::string const output = "  tcp4 0 0 127.0.0.1.6000 *.* LISTEN  \n"
                               "tcp4 0 0 127.0.0.1.6001 LISTEN\n"
                               "tcp4 0 0 127.0.0.1.http *.* LISTEN\n"
                               "tcp4 0 0 127.0.0.1.99999 *.* LISTEN\n"
                               "LISTEN";
    EXPECT_EQ(parse_netstat_listening(output, '.'), (std::vector<std::uint16_t> { 6000 }));
}

} // namespace
} // namespace pellora
