#include <gtest/gtest.h>

#include "core/bridge/dispatcher.h"
#include "core/managed/profile_library.h"
#include "tests/support/core_app.h"
#include "tests/support/recording_browser.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

struct OpenUrl : ::testing::Test {
    test::TempDir home;
    test::RecordingBrowser browser { home / "bin" };
    AppState state;
    AppFolders folders = test::folders_in(home.path());
    Dispatcher dispatcher { Context {
        state, folders, { { "chromium", "Chromium", "globe", { browser.program() } } }, {} } };

    Profile made(std::string const& name)
    {
        auto profile = create_profile("chromium", name, std::nullopt, folders, {});
        EXPECT_TRUE(profile) << profile.error();
        return *profile;
    }

    Result<json> open(std::string const& profile, std::string const& url)
    {
        auto call = dispatcher.prepare("open_url", json { { "profile", profile }, { "url", url } });
        if (!call)
            return fail(call.error());
        return run_call(*call);
    }

    // The arguments of the one start since the last look; empty when nothing started.
    std::vector<std::string> started()
    {
        auto const starts = browser.starts();
        EXPECT_LE(starts.size(), 1u);
        return starts.empty() ? std::vector<std::string>() : starts.front();
    }
};

TEST_F(OpenUrl, StartsTheProfileNamedByNameOrIdWithTheAddressLast)
{
    made("Work");
    made("Home");
    struct Case {
        std::string profile, url;
    };
    // Distinct addresses per row; the launch cooldown is per folder, so each row starts its own profile.
    Case const cases[] = {
        { "Work", "https://example.org/a?b=c#d" },
        { made("Travel").id, "HTTP://example.org/--user-data-dir=/tmp" },
        { "home", "http://example.org:8080/" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.profile);
        auto opened = open(c.profile, c.url);
        ASSERT_TRUE(opened) << opened.error();
        auto const arguments = started();
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(arguments.back(), c.url);
        EXPECT_TRUE(arguments.front().starts_with("--user-data-dir=" + home.path().string()));
    }
}

TEST_F(OpenUrl, RefusesUnknownAndAmbiguousNamesAndAddressesThatAreNotWeb)
{
    auto const a = made("Twin");
    auto const b = made("Twin");
    made("Work");
    struct Case {
        std::string name, profile, url, error;
    };
    Case const cases[] = {
        { "unknown name", "Nobody", "https://example.org/", "No profile is named or has the id \"Nobody\"" },
        { "javascript", "Work", "javascript:alert(1)",
            "Only http and https addresses can be opened: javascript:alert(1)" },
        { "file", "Work", "file:///etc/passwd",
            "Only http and https addresses can be opened: file:///etc/passwd" },
        { "a flag", "Work", "--remote-debugging-port=9222",
            "Only http and https addresses can be opened: --remote-debugging-port=9222" },
        { "no host", "Work", "https:///path", "Invalid address: https:///path" },
        { "white space", "Work", "https://example.org/a b", "Invalid address: https://example.org/a b" },
        // Quoted with the line break escaped: the message stays one line.
        { "line break", "Work", "https://example.org/\n--x", "Invalid address: https://example.org/\\n--x" },
        { "a password", "Work", "https://user:secret@example.org/",
            "Addresses with a user name or password cannot be opened" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = open(c.profile, c.url);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), c.error);
    }
    auto twin = open("Twin", "https://example.org/");
    ASSERT_FALSE(twin);
    // Both ids, in the library's order (folder names ascending).
    auto const first = std::min(a.id, b.id);
    auto const second = std::max(a.id, b.id);
    EXPECT_EQ(
        twin.error(), "Several profiles are named \"Twin\"; use one of their ids: " + first + ", " + second);
    EXPECT_EQ(started(), std::vector<std::string>());
}

TEST_F(OpenUrl, TheWindowsCommandChecksThePathAndTheAddress)
{
    auto const work = made("Work");
    auto run = [&](std::string const& path, std::string const& url) {
        auto call = dispatcher.prepare(
            "launch_profile_url", json { { "path", path }, { "browser", "chromium" }, { "url", url } });
        EXPECT_TRUE(call) << call.error();
        return run_call(*call);
    };
    auto refused = run(work.path, "javascript:alert(1)");
    ASSERT_FALSE(refused);
    EXPECT_EQ(started(), std::vector<std::string>());
    auto outside = run("/", "https://example.org/");
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error(), "Path must be within home directory or mounted volumes");
    auto opened = run(work.path, "https://example.org/x");
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(started(),
        (std::vector<std::string> { "--user-data-dir=" + work.path.string(), "--no-first-run",
            "--no-default-browser-check", "--class=pellora-profile-" + work.path.filename().string(),
            "https://example.org/x" }));
}

} // namespace
} // namespace pellora
