/*
 * Checks what parse_json accepts, the exact error text for what it refuses, and the optional
 * callback that sees each object key during reading. The inputs sit right at the limits, so a
 * depth count that is off by one fails a case.
 */
#include "core/json_reader.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

using namespace std::string_literals;

// Wraps inner in depth arrays: nested(2) is [[1]]. The innermost number adds no level, so
// nested(512) sits exactly on the limit.
std::string nested(std::size_t depth, std::string const& inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string repeat(std::string const& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(ParseJson, ReadsOneValueWithinTheDepthLimit)
{
    struct Case {
        char const* name;
        std::string text;
    };
    Case const cases[] = {
        { "white space after the value", "{\"a\": [1, {\"b\": null}]}\n\t " },
        { "exactly 512 levels", nested(512) },
        { "a NUL escaped inside a text", R"({"a": "x\u0000y"})" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = parse_json(c.text);
        // The message is evaluated only when the check fails, which is when there is an error to
        // read.
        EXPECT_TRUE(value) << value.error();
    }
}

TEST(ParseJson, RefusesDeepNestingRawNulsAndTrailingText)
{
    struct Case {
        char const* name;
        std::string text;
        std::string error;
    };
    // Offsets count differently: the NUL follows eight characters and is byte 8 counted from zero,
    // while the second brace in the last case is column 4 counted from one. The s suffix keeps the
    // text after the NUL in the string.
    Case const cases[] = {
        { "513 levels", nested(513), "nesting deeper than 512 levels" },
        // Deep enough to exhaust the stack wherever a value is copied, compared or written recursively.
        { "60,000 levels followed by another member", "{\"a\": " + nested(60000) + ", \"b\": 1}",
            "nesting deeper than 512 levels" },
        { "objects nested too deep", repeat("{\"a\":", 600) + "1" + std::string(600, '}'),
            "nesting deeper than 512 levels" },
        { "a NUL and junk after the object", "{\"a\": 1}\0junk"s, "a NUL character at byte 8" },
        { "a second value", "{} {}",
            "parse error at line 1, column 4: syntax error while parsing value - unexpected '{'; expected "
            "end "
            "of input" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = parse_json(c.text);
        ASSERT_FALSE(value);
        EXPECT_EQ(value.error(), c.error);
    }
}

// Arrays count as levels too: c lies in an object, in an array, in an object, in the outermost
// object, so its depth is 4. Returning a text ends the reading and makes that text the error;
// nullopt lets it go on.
TEST(ParseJson, AKeyCheckSeesEveryNameWithItsDepthAndCanStopTheReading)
{
    std::vector<std::pair<std::size_t, std::string>> seen;
    auto const check = [&](std::size_t depth, std::string const& name) -> std::optional<std::string> {
        seen.emplace_back(depth, name);
        if (name == "stop")
            return "stopped at " + name;
        return std::nullopt;
    };
    EXPECT_TRUE(parse_json(R"({"a": {"b": [{"c": 1}]}, "d": 2})", check));
    EXPECT_EQ(seen,
        (std::vector<std::pair<std::size_t, std::string>> {
            { 1, "a" }, { 2, "b" }, { 4, "c" }, { 1, "d" } }));
    EXPECT_EQ(parse_json(R"({"x": 1, "stop": 2})", check).error(), "stopped at stop");
}

} // namespace
} // namespace pellora
