/*
 * Checks how Args::decode turns the JSON arguments of a command into typed values, and the exact
 * error text it gives when it cannot. Each test feeds decode a list of ArgSpec rows and a JSON
 * value. Most start from one valid call and change a single key, so that the error can only be
 * about that key. Decoded values are read back by their position in the list and by the C++ type
 * expected there.
 */
#include "core/bridge/args.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

// The tests read decoded values by index, so the order counts: pid is 0, port 1, name 2, baseDir 3
// and paths 4. The first row is also the key named when no arguments are given.
std::vector<ArgSpec> const kSpecs = {
    { "pid", ArgType::U32 },
    { "port", ArgType::Port },
    { "name", ArgType::Text },
    { "baseDir", ArgType::OptionalText },
    { "paths", ArgType::TextList },
};

// The decoded value of the argument declared at `index`, as the type its kind decodes to.
template <class T> T const& value(Args const& args, std::size_t index)
{
    // A wrong index or a type other than the decoded one throws here, which GoogleTest reports as
    // a failure of the calling test.
    return std::get<T>(args.values().at(index));
}

// Returns a new object on each call, so a test can erase or replace keys without touching another
// test.
json valid()
{
    return json::parse(
        R"({"pid": 4242, "port": 8080, "name": "Work", "baseDir": "/home/x", "paths": ["a", "b"]})");
}

TEST(Args, DecodesEveryTypeOfAValidCall)
{
    auto args = Args::decode("demo", kSpecs, valid());
    ASSERT_TRUE(args) << args.error();
    EXPECT_EQ(value<std::uint32_t>(*args, 0), 4242u);
    EXPECT_EQ(value<std::uint16_t>(*args, 1), 8080u);
    EXPECT_EQ(value<std::string>(*args, 2), "Work");
    EXPECT_EQ(value<std::optional<std::string>>(*args, 3), "/home/x");
    EXPECT_EQ(value<std::vector<std::string>>(*args, 4), (std::vector<std::string> { "a", "b" }));
}

TEST(Args, AbsentOrNullBaseDirMeansNotGiven)
{
    auto absent = valid();
    absent.erase("baseDir");
    auto null = valid();
    // Unlike the erased key above, this one stays in the object and holds null.
    null["baseDir"] = nullptr;
    for (auto const& call : { absent, null }) {
        auto args = Args::decode("demo", kSpecs, call);
        ASSERT_TRUE(args) << args.error();
        EXPECT_FALSE(value<std::optional<std::string>>(*args, 3).has_value());
    }
}

TEST(Args, RejectsMissingKeysAndWrongTypesNamingCommandAndKey)
{
    struct Case {
        char const* name;
        char const* key;
        json value; // discarded value: remove the key
        char const* error;
    };
    // The numbers lie just outside their ranges: 4294967296 is one above the largest 32-bit value,
    // and 0 and 65536 are the neighbours of ports 1 and 65535. The values 1.5 and "42" show that
    // nothing is rounded or converted from text.
    Case const cases[] = {
        { "missing key", "name", json::value_t::discarded,
            "Invalid arguments for command demo: missing required key name" },
        { "null text", "name", nullptr, "Invalid arguments for command demo: key name must be a text" },
        { "number for text", "name", 5, "Invalid arguments for command demo: key name must be a text" },
        { "pid -1", "pid", -1,
            "Invalid arguments for command demo: key pid must be an unsigned 32-bit integer" },
        { "pid 2^32", "pid", 4294967296ull,
            "Invalid arguments for command demo: key pid must be an unsigned 32-bit integer" },
        { "pid fraction", "pid", 1.5,
            "Invalid arguments for command demo: key pid must be an unsigned 32-bit integer" },
        { "pid as text", "pid", "42",
            "Invalid arguments for command demo: key pid must be an unsigned 32-bit integer" },
        { "port 65536", "port", 65536,
            "Invalid arguments for command demo: key port must be a port number from 1 to 65535" },
        { "port 0", "port", 0,
            "Invalid arguments for command demo: key port must be a port number from 1 to 65535" },
        { "baseDir number", "baseDir", 3,
            "Invalid arguments for command demo: key baseDir must be a text or null" },
        { "list with a number", "paths", json::array({ "a", 1 }),
            "Invalid arguments for command demo: key paths must be a list of texts" },
        { "list as text", "paths", "a",
            "Invalid arguments for command demo: key paths must be a list of texts" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto arguments = valid();
        // Null cannot stand for "remove the key", because null is itself one of the values tried.
        if (c.value.is_discarded())
            arguments.erase(c.key);
        else
            arguments[c.key] = c.value;
        auto args = Args::decode("demo", kSpecs, arguments);
        ASSERT_FALSE(args);
        EXPECT_EQ(args.error(), c.error);
    }
}

TEST(Args, EdgeValuesOfTheIntegerRangesPass)
{
    auto arguments = valid();
    // 4294967295 is 2^32 - 1, the largest value that still fits; the same pid goes with both
    // ports.
    arguments["pid"] = 4294967295ull;
    for (auto port : { 1u, 65535u }) {
        arguments["port"] = port;
        auto args = Args::decode("demo", kSpecs, arguments);
        ASSERT_TRUE(args) << args.error();
        EXPECT_EQ(value<std::uint32_t>(*args, 0), 4294967295u);
        EXPECT_EQ(value<std::uint16_t>(*args, 1), port);
    }
}

TEST(Args, RefusesANulCharacterInAnyText)
{
    using namespace std::string_literals;
    // A copy with one more row, since kSpecs is constant and its other users send no metadata.
    std::vector<ArgSpec> specs = kSpecs;
    specs.push_back({ "metadata", ArgType::Metadata });
    struct Case {
        char const* key;
        json value;
    };
    // The s suffix builds a std::string of the full length; a plain literal would end at its first
    // NUL and the character would never reach decode.
    Case const cases[] = {
        { "name", "Documents\0"s },
        { "name", "\0"s },
        { "baseDir", "/home/x\0/y"s },
        { "paths", json::array({ "a", "work\0 (copy)"s }) },
        { "metadata", { { "notes", "a\0b"s } } },
        { "metadata", { { "tags", json::array({ "ok", "\0"s }) } } },
    };
    for (auto const& c : cases) {
        // dump() writes a NUL as an escape, so the trace stays readable.
        SCOPED_TRACE(c.value.dump());
        auto arguments = valid();
        // Gives the added row a value of the right kind, so that the cases about other keys fail
        // for their own key.
        arguments["metadata"] = json::object();
        arguments[c.key] = c.value;
        auto args = Args::decode("demo", specs, arguments);
        ASSERT_FALSE(args);
        EXPECT_EQ(args.error(),
            std::string("Invalid arguments for command demo: key ") + c.key
                + " must not contain a NUL character");
    }
    // Other control characters are texts like any other.
    auto arguments = valid();
    arguments["name"] = "tab\there";
    EXPECT_TRUE(Args::decode("demo", kSpecs, arguments));
}

TEST(Args, ArgumentsMustBeAnObject)
{
    auto args = Args::decode("demo", kSpecs, json::array());
    ASSERT_FALSE(args);
    EXPECT_EQ(args.error(), "Invalid arguments for command demo: the arguments must be a JSON object");
    // No arguments at all is the empty object: the first key is then missing.
    auto none = Args::decode("demo", kSpecs, nullptr);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "Invalid arguments for command demo: missing required key pid");
}

} // namespace
} // namespace pellora
