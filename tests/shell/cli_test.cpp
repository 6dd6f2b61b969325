/*
 * Runs the built program as a child process and compares its exit status, standard output and
 * standard error with expected texts. The Cli fixture gives a test its own home folder, so a
 * profile or source list left by another test can't change the answers. Refusals are written as
 * tables of cases run by one loop. Status 1 stands for a command that was understood but refused,
 * status 2 for a command line or JSON text that could not be read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

// The order of the members matters: home must exist before scoped_home takes its path. They end in
// reverse, so the old environment is back before the folder object goes.
struct Cli : ::testing::Test {
    test::TempDir home;
    test::ScopedHome scoped_home { home.path().string() };
};

TEST_F(Cli, VersionAndHelp)
{
    auto version = test::run_program({ PELLORA_BINARY, "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Pellora 0.1.0\n");
    auto help = test::run_program({ PELLORA_BINARY, "--help" });
    EXPECT_EQ(help.status, 0);
    // One usage line is looked for, so the rest of the help text can change without breaking the
    // test.
    EXPECT_NE(help.out.find("pellora invoke COMMAND [JSON-ARGUMENTS]"), std::string::npos);
    auto wrong = test::run_program({ PELLORA_BINARY, "--nope" });
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("unknown option --nope"), std::string::npos);
}

TEST_F(Cli, InvokePrintsTheJsonResult)
{
    auto browsers = test::invoke("list_installed_browsers");
    ASSERT_EQ(browsers.status, 0) << browsers.err;
    auto parsed = nlohmann::json::parse(browsers.out);
    ASSERT_TRUE(parsed.is_array());
    // On a machine without browsers the array is empty and this loop checks nothing; the test
    // still passes.
    for (auto const& browser : parsed)
        EXPECT_EQ(browser.size(), 5u) << browser;

    // A new home has no sources, so the result is an empty array and one line break.
    auto sources = test::invoke("list_sources", "{}");
    EXPECT_EQ(sources.status, 0);
    EXPECT_EQ(sources.out, "[]\n");
    EXPECT_EQ(sources.err, "");
}

TEST_F(Cli, InvokeErrorsGoToStandardErrorWithStatusOne)
{
    struct Case {
        char const* name;
        std::string command, arguments, error;
        int status;
    };
    std::string const outside = "/";
    // A negative pid is well-formed JSON and fails later, as an argument, with status 1. Text that
    // doesn't parse as JSON gives 2.
    Case const cases[] = {
        { "unknown command", "no_such", "", "Unknown command: no_such\n", 1 },
        { "argument error", "kill_port", R"({"pid": -1})",
            "Invalid arguments for command kill_port: key pid must be an unsigned 32-bit integer\n", 1 },
        { "refused path", "scan_profiles_shared", R"({"path": "/"})",
            "Path must be within home directory or mounted volumes\n", 1 },
        { "empty path", "add_source", R"({"path": ""})", "Path cannot be empty\n", 1 },
        { "malformed JSON", "list_sources", "{nope", "Invalid JSON arguments: {nope\n", 2 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = test::invoke(c.command, c.arguments);
        EXPECT_EQ(result.status, c.status);
        // Nothing may reach standard output on a failure, or a caller that parses it would take
        // the error text for a result.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.error);
    }
}

} // namespace
} // namespace pellora

namespace pellora {
namespace {

TEST_F(Cli, OpenRefusesWhatItCannotStartWithTheReasonOnStandardError)
{
    // The profile must exist first, so that the cases naming Work fail for their address or word
    // count and not for the profile.
    auto const work = test::invoke("create_profile", R"({"browser":"chromium","name":"Work"})");
    ASSERT_EQ(work.status, 0) << work.err;
    struct Case {
        char const* name;
        std::vector<std::string> words;
        std::string error;
        int status;
    };
    // In the last case's input the hex escape stops at the bracket, which is no hex digit, so the
    // name holds the single byte 0x1b. The expected text has the four characters \x1b in its
    // place.
    Case const cases[] = {
        { "javascript address", { "Work", "javascript:alert(1)" },
            "Only http and https addresses can be opened: javascript:alert(1)\n", 1 },
        { "unknown profile", { "Nobody", "https://example.org/" },
            "No profile is named or has the id \"Nobody\"\n", 1 },
        { "no profile", {}, "usage: pellora open PROFILE [URL]\n", 2 },
        { "a word too many", { "Work", "https://example.org/", "again" },
            "usage: pellora open PROFILE [URL]\n", 2 },
        // What the caller typed is quoted with its control characters escaped: it can neither add a
        // line to the message nor drive the terminal.
        { "line breaks in the address", { "Work", "https://a.test/\r\n--incognito" },
            "Invalid address: https://a.test/\\r\\n--incognito\n", 1 },
        { "a terminal escape in the name", { "Wo\x1b[2Jrk", "https://example.org/" },
            "No profile is named or has the id \"Wo\\x1b[2Jrk\"\n", 1 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without words leaves just the program and "open", which must give the usage line.
        std::vector<std::string> argv { PELLORA_BINARY, "open" };
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        auto result = test::run_program(argv);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
} // namespace pellora
