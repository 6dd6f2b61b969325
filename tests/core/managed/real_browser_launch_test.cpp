// Starting the machine's real browsers (Debian's chromium and firefox-esr) through Pellora, as an
// ordinary user on a virtual display of the test's own: which profiles then show as running, checked
// against what the browser itself records, and which proxy Firefox really uses after the user changed or
// cleared it, checked through proxies the test runs.
#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/managed/firefox_proxy_prefs.h"
#include "core/profile/metadata_file.h"
#include "core/profile/profile_locks.h"
#include "platform/process_table.h"
#include "tests/support/logging_servers.h"
#include "tests/support/real_browsers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::launch_test {
namespace {

namespace fs = std::filesystem;

using test::Browser;
using test::kChromium;
using test::LoggingServer;
using test::terminate_and_wait;
using test::wait_until;

class RealBrowserLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (auto missing = test::missing_real_browsers(); !missing.empty())
            GTEST_SKIP() << missing;
        m_xvfb = std::make_unique<test::VirtualDisplay>(m_root.path() / "xvfb.log");
        if (m_xvfb->name().empty())
            GTEST_SKIP() << "the virtual display did not start";
        m_home = m_root.mkdir("home");
    }

    // The browsers Pellora started for the test run on their own; any still running after a failure
    // (their command lines name the test's folder) are ended by their pids.
    void TearDown() override
    {
        auto const mark = m_root.path().string();
        for (auto const& process : platform::list_processes()) {
            bool const ours = std::any_of(process.args.begin(), process.args.end(),
                [&](std::string const& arg) { return arg.find(mark) != std::string::npos; });
            if (ours && process.pid != static_cast<std::uint32_t>(getpid()))
                terminate_and_wait(static_cast<pid_t>(process.pid), false);
        }
    }

    // The user's environment: their home and the display, nothing of the test's own.
    std::vector<std::string> env() const
    {
        return { "HOME=" + m_home.string(), "DISPLAY=" + m_xvfb->name(), "PATH=/usr/bin:/bin",
            "LANG=C.UTF-8" };
    }

    fs::path log() const { return m_root.path() / "browsers.log"; }

    // `pellora invoke COMMAND ARGUMENTS` as the ordinary user, as a script of theirs would run it.
    test::InvokedAsUser invoke(std::string const& command, nlohmann::json const& arguments) const
    {
        return test::invoke_as_user(command, arguments.dump(), env());
    }

    // The profiles of `paths` that Pellora sees running now, as the window asks it.
    std::set<std::string> running(std::vector<fs::path> const& paths) const
    {
        nlohmann::json list = nlohmann::json::array();
        for (auto const& path : paths)
            list.push_back(path.string());
        auto const answer = invoke("check_running_profiles", { { "paths", list } });
        auto const parsed = nlohmann::json::parse(answer.out, nullptr, false);
        std::set<std::string> found;
        if (answer.status != 0 || !parsed.is_array())
            return { "<check failed: " + answer.out + ">" };
        for (auto const& path : parsed)
            found.insert(fs::path(path.get<std::string>()).filename().string());
        return found;
    }

    test::TempDir m_root;
    std::unique_ptr<test::VirtualDisplay> m_xvfb;
    fs::path m_home;
};

// What chromium's Local State says of its last (or current) session.
std::set<std::string> last_session(fs::path const& user_data)
{
    auto const state = nlohmann::json::parse(test::read_file(user_data / "Local State"), nullptr, false);
    auto const pointer = nlohmann::json::json_pointer("/profile/last_active_profiles");
    std::set<std::string> names;
    if (!state.is_discarded() && state.contains(pointer) && state[pointer].is_array()) {
        for (auto const& name : state[pointer])
            names.insert(name.get<std::string>());
    }
    return names;
}

std::string text_of(std::set<std::string> const& names)
{
    std::string out = "{";
    for (auto const& name : names)
        out += " " + name;
    return out + " }";
}

TEST_F(RealBrowserLaunch, OnlyTheProfilesChromiumHasOpenShowAsRunningWhateverItsLastSessionWas)
{
    auto const user_data = m_home / ".config/chromium";
    auto const profile_1 = user_data / "Profile 1", default_profile = user_data / "Default";
    std::vector<fs::path> const both = { default_profile, profile_1 };
    test::give_to_unprivileged(m_root.path().string());
    auto const holder = [&] { return chrome_lock_holder(user_data); };

    // The user worked in Profile 1, then in Default, which their Local State now names as last used.
    for (auto const* profile : { "Profile 1", "Default" }) {
        Browser chromium(
            { kChromium, std::string("--profile-directory=") + profile, "--no-first-run", "about:blank" },
            env(), log(), holder);
        ASSERT_TRUE(wait_until([&] { return fs::exists(user_data / profile / "Preferences") && holder(); }))
            << test::read_file(log());
        ASSERT_TRUE(chromium.stop());
    }
    ASSERT_EQ(last_session(user_data), (std::set<std::string> { "Default" }));

    // Started on Profile 1 from Pellora: only Profile 1 runs, from the first moment on, also while
    // Local State still names Default, until chromium writes its own record of the session.
    auto const started
        = invoke("launch_source_profile", { { "path", profile_1.string() }, { "browser", "chromium" } });
    ASSERT_EQ(started.status, 0) << started.err;
    ASSERT_EQ(started.out, "null\n");
    std::set<std::string> seen;
    ASSERT_TRUE(wait_until([&] { return (seen = running(both)).contains("Profile 1"); })) << text_of(seen);
    bool const stale = last_session(user_data).contains("Default");
    EXPECT_EQ(seen, (std::set<std::string> { "Profile 1" })) << "Local State still names Default: " << stale;
    std::optional<std::set<std::string>> wrong;
    EXPECT_TRUE(wait_until([&] {
        seen = running(both);
        if (seen != std::set<std::string> { "Profile 1" })
            wrong = seen;
        return last_session(user_data) == std::set<std::string> { "Profile 1" } || wrong;
    })) << "chromium never recorded its session";
    EXPECT_FALSE(wrong) << text_of(wrong.value_or(std::set<std::string> {})) << " running";

    // A second start on Default is handed over to the running browser: both are open now.
    auto const pid = holder();
    ASSERT_TRUE(pid);
    auto const handed = invoke(
        "launch_source_profile", { { "path", default_profile.string() }, { "browser", "chromium" } });
    ASSERT_EQ(handed.status, 0) << handed.err;
    EXPECT_TRUE(wait_until([&] { return (seen = running(both)).size() == 2; })) << text_of(seen);
    EXPECT_EQ(holder(), pid) << "one browser holds the folder";
    EXPECT_TRUE(wait_until([&] {
        return last_session(user_data) == std::set<std::string> { "Default", "Profile 1" };
    })) << "chromium's own record: "
        << text_of(last_session(user_data));

    // Closed: nothing runs.
    ASSERT_TRUE(terminate_and_wait(static_cast<pid_t>(*pid), false));
    EXPECT_EQ(running(both), std::set<std::string> {});

    // Started the plain way, without --profile-directory, chromium opens its last session's profiles
    // again; those, as its Local State lists them, are the ones that show as running.
    auto const session = last_session(user_data);
    ASSERT_FALSE(session.empty());
    {
        Browser chromium({ kChromium, "--no-first-run", "about:blank" }, env(), log(), holder);
        EXPECT_TRUE(wait_until([&] { return (seen = running(both)) == session; }))
            << text_of(seen) << " running, chromium restored " << text_of(session);
        EXPECT_TRUE(chromium.stop());
    }
    EXPECT_EQ(running(both), std::set<std::string> {});
}

// The user's own lines of a Firefox profile's user.js: a quiet browser, and pages on 127.0.0.1 sent
// through a proxy when one is set (Firefox otherwise never proxies the loopback address), so that the
// test's servers there can tell where each start page went.
constexpr char kUsersOwnUserJs[] = "// my own settings\n"
                                   "user_pref(\"network.proxy.allow_hijacking_localhost\", true);\n"
                                   "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                                   "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                                   "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                                   "user_pref(\"app.normandy.enabled\", false);\n"
                                   "user_pref(\"network.captive-portal-service.enabled\", false);\n";

TEST_F(RealBrowserLaunch, FirefoxUsesTheProxyTheUserSwitchedToAndNoneOnceItIsCleared)
{
    LoggingServer http(LoggingServer::Kind::HttpProxy), socks(LoggingServer::Kind::Socks5Proxy),
        web(LoggingServer::Kind::Web);
    ASSERT_TRUE(http.port() && socks.port() && web.port());
    auto const profile = m_root.mkdir("home/Profiles/fox");
    m_root.write("home/Profiles/fox/user.js", kUsersOwnUserJs);
    test::give_to_unprivileged(m_root.path().string());
    auto const page
        = [&](char const* name) { return "http://127.0.0.1:" + std::to_string(web.port()) + "/" + name; };

    // Saves the launch settings as the window does, starts the profile, waits until `arrived` says the
    // start page got where it went, and closes Firefox as a user would (Firefox then writes prefs.js).
    auto const start = [&](std::string const& url, std::optional<std::string> const& proxy, auto arrived) {
        auto const saved = invoke("save_launch_settings",
            { { "profilePath", profile.string() }, { "launchUrl", url },
                { "proxy", proxy ? nlohmann::json(*proxy) : nlohmann::json(nullptr) },
                { "proxyBypassRules", nlohmann::json::array() } });
        ASSERT_EQ(saved.status, 0) << saved.err;
        auto const started
            = invoke("launch_source_profile", { { "path", profile.string() }, { "browser", "firefox" } });
        ASSERT_EQ(started.status, 0) << started.err;
        ASSERT_EQ(started.out, "null\n");
        EXPECT_TRUE(wait_until(arrived))
            << url << " never arrived\nHTTP proxy saw " << http.seen().size() << ", SOCKS proxy "
            << socks.seen().size() << ", web server " << web.seen().size() << "\n"
            << test::read_file(profile / "user.js");
        std::optional<std::uint32_t> holder;
        ASSERT_TRUE(wait_until([&] { return (holder = firefox_lock_holder(profile)).has_value(); }));
        ASSERT_TRUE(terminate_and_wait(static_cast<pid_t>(*holder), false));
    };

    start(page("one"), "127.0.0.1:" + std::to_string(http.port()),
        [&] { return http.saw("GET " + page("one") + " "); });
    // Firefox has kept what the block set in prefs.js, which is what made a later proxy not count.
    ASSERT_NE(test::read_file(profile / "prefs.js").find("\"network.proxy.http\", \"127.0.0.1\""),
        std::string::npos);

    // HTTP to SOCKS5: the page goes through the SOCKS proxy, and nothing at all reaches the old one.
    auto const http_before = http.seen().size();
    start(page("two"), "socks5://127.0.0.1:" + std::to_string(socks.port()),
        [&] { return socks.saw("GET /two "); });
    EXPECT_TRUE(socks.saw("CONNECT 127.0.0.1:" + std::to_string(web.port())));
    EXPECT_EQ(http.seen().size(), http_before);
    EXPECT_FALSE(web.saw("/two"));

    // Cleared, with a prefs.js of the user's own lines far over 1 MiB: the page goes to the web server
    // directly, and neither proxy hears of anything.
    std::string padding;
    for (int i = 0; padding.size() < 2 * 1024 * 1024; ++i)
        padding += "user_pref(\"pellora.test.padding." + std::to_string(i) + "\", \"" + std::string(200, 'x')
            + "\");\n";
    auto const prefs = test::read_file(profile / "prefs.js");
    m_root.write("home/Profiles/fox/prefs.js", prefs + padding);
    test::give_to_unprivileged(profile.string());
    auto const socks_before = socks.seen().size();
    start(page("three"), std::nullopt, [&] { return web.saw("GET /three "); });
    EXPECT_EQ(http.seen().size(), http_before);
    EXPECT_EQ(socks.seen().size(), socks_before);
    EXPECT_EQ(test::read_file(profile / "user.js"), kUsersOwnUserJs) << "the user's lines, byte for byte";
    auto const after = test::read_file(profile / "prefs.js");
    EXPECT_NE(after.find("\"pellora.test.padding.0\""), std::string::npos);
    for (auto const* pref : { "network.proxy.http\"", "network.proxy.socks\"", "network.proxy.type\"" })
        EXPECT_EQ(after.find(pref), std::string::npos) << pref;
}

} // namespace
} // namespace pellora::launch_test
