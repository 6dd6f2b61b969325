/*
 * Checks three text helpers against fixed expectations: reading decimal numbers into optional
 * 32-bit and 16-bit values, taking the port off the end of an address, and splitting output into
 * lines.
 */
#include "core/ports/tool_text.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(ToolText, NumbersAreUnsignedDecimalsOfTheirWidth)
{
    struct Case {
        std::string_view field;
        std::optional<std::uint32_t> u32;
        std::optional<std::uint16_t> u16;
    };
    // One leading plus is accepted, a minus is not. 65536 is the first value that only the 32-bit
    // parser takes, and 4294967296 the first that neither takes; out-of-range input gives nullopt
    // rather than a wrapped number.
    Case const cases[] = {
        { "8080", 8080, 8080 },
        { "+8080", 8080, 8080 },
        { "0", 0, 0 },
        { "65535", 65535, 65535 },
        { "65536", 65536, std::nullopt },
        { "4294967295", 4294967295u, std::nullopt },
        { "4294967296", std::nullopt, std::nullopt },
        { "-1", std::nullopt, std::nullopt },
        { "+", std::nullopt, std::nullopt },
        { "++1", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { "80a", std::nullopt, std::nullopt },
        { "*", std::nullopt, std::nullopt },
        { "0x50", std::nullopt, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(parse_u32(c.field), c.u32);
        EXPECT_EQ(parse_u16(c.field), c.u16);
    }
}

TEST(ToolText, PortFollowsTheLastSeparator)
{
    EXPECT_EQ(port_text("[::1]:8080", ':'), "8080");
    EXPECT_EQ(port_text("*:5353", ':'), "5353");
    EXPECT_EQ(port_text(":::3000", ':'), "3000");
    EXPECT_EQ(port_text("127.0.0.1.8080", '.'), "8080");
    EXPECT_EQ(port_text("*.5000", '.'), "5000");
    // Without a separator the whole text is the port; with nothing after the separator the result
    // is empty.
    EXPECT_EQ(port_text("8080", ':'), "8080");
    EXPECT_EQ(port_text("*:", ':'), "");
}

TEST(ToolText, LinesEndAtLineFeedsAndLoseOneCarriageReturn)
{
    // Only the carriage return next to the line feed goes, so "b" keeps one of its two. The empty
    // line stays, and the last line needs no line feed.
    EXPECT_EQ(output_lines("a\r\nb\r\r\n\nc"), (std::vector<std::string_view> { "a", "b\r", "", "c" }));
    // A closing line feed does not start another, empty line.
    EXPECT_EQ(output_lines("a\n"), (std::vector<std::string_view> { "a" }));
    EXPECT_TRUE(output_lines("").empty());
}

} // namespace
} // namespace pellora
