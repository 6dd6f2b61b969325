#include "core/ports/lsof_parser.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

std::string recorded(std::string const& name)
{
    return test::read_file(std::string(PELLORA_TEST_DATA) + "/ports/" + name);
}

TEST(LsofParser, ListeningTcpSocketsAsLinuxPrintsThem)
{
    // Recorded with one process holding 127.0.0.1:8080 and [::1]:8080, *:5173 and [::]:3000, and two
    // processes sharing 127.0.0.1:9000. Duplicates stay: removing them is the scan's work.
    std::vector<LsofSocket> const expected = {
        { "python3", 23667, "root", 8080 },
        { "python3", 23667, "root", 8080 },
        { "python3", 23667, "root", 5173 },
        { "python3", 23667, "root", 3000 },
        { "python3", 23668, "root", 9000 },
        { "python3", 23669, "root", 9000 },
    };
    EXPECT_EQ(parse_lsof_tcp(recorded("lsof_tcp_linux.txt")), expected);
}

TEST(LsofParser, ListeningTcpSocketsAsMacOsPrintsThem)
{
    // The postgres line's PID does not fit 32 bits and is left out.
    std::vector<LsofSocket> const expected = {
        { "rapportd", 512, "ann", 49152 },
        { "rapportd", 512, "ann", 49152 },
        { "ControlCe", 689, "ann", 7000 },
        { "node", 41234, "ann", 5173 },
        { "node", 41234, "ann", 5173 },
        { "python3.1", 41301, "ann", 8000 },
        { "python3.1", 41302, "ann", 8000 },
    };
    EXPECT_EQ(parse_lsof_tcp(recorded("lsof_tcp_macos.txt")), expected);
}

TEST(LsofParser, UdpSocketsWithoutPeers)
{
    // Linux: *:5353 over IPv4 and IPv6, a connected socket (skipped) and 127.0.0.1:9000.
    std::vector<LsofSocket> const linux_expected = {
        { "python3", 23667, "root", 5353 },
        { "python3", 23667, "root", 5353 },
        { "python3", 23668, "root", 9000 },
    };
    EXPECT_EQ(parse_lsof_udp(recorded("lsof_udp_linux.txt")), linux_expected);
    // macOS: "*:*" has no port and the multicast peer line is connected.
    std::vector<LsofSocket> const macos_expected = {
        { "mDNSRespo", 401, "_mdnsresponder", 5353 },
        { "mDNSRespo", 401, "_mdnsresponder", 5353 },
        { "node", 41234, "ann", 5173 },
    };
    EXPECT_EQ(parse_lsof_udp(recorded("lsof_udp_macos.txt")), macos_expected);
}

TEST(LsofParser, SkipsTheHeaderAndLinesThatDoNotParse)
{
    // The first line is the header whatever it holds; the TCP address is the ninth field.
    std::string const output = "node 700 ann 3u IPv4 0x1 0t0 TCP *:1111 (LISTEN)\r\n"
                               "node 701 ann 3u IPv4 0x1 0t0 TCP *:2222 (LISTEN)\r\n"
                               "node 702 ann 3u IPv4 0x1 0t0 TCP\n"
                               "node +703 ann 3u IPv4 0x1 0t0 TCP *:+3333 (LISTEN)\n"
                               "node 704 ann 3u IPv4 0x1 0t0 TCP *:70000 (LISTEN)\n"
                               "node x705 ann 3u IPv4 0x1 0t0 TCP *:4444 (LISTEN)\n"
                               "node 706 ann 3u IPv4 0x1 0t0 TCP *:* (LISTEN)\n"
                               "n\xff"
                               "de 707 ann 3u IPv4 0x1 0t0 TCP *:5555 (LISTEN)";
    std::vector<LsofSocket> const expected = {
        { "node", 701, "ann", 2222 },
        { "node", 703, "ann", 3333 },
        { "n\xEF\xBF\xBD"
          "de",
            707, "ann", 5555 },
    };
    EXPECT_EQ(parse_lsof_tcp(output), expected);
}

} // namespace
} // namespace pellora
