// Profiles written by the machine's real browsers (Debian's chromium and firefox-esr), run as an ordinary
// user under a virtual display of the test's own: found once each under the names the browsers show,
// started on their own data, and seen running while the browsers run the ordinary way.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/discovery/source_profiles.h"
#include "core/managed/installed_browsers.h"
#include "core/profile/profile_locks.h"
#include "platform/browser_table.h"
#include "platform/process_table.h"
#include "tests/support/core_app.h"
#include "tests/support/real_browsers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::Browser;
using test::firefox_profile;
using test::kChromium;
using test::kFirefox;
using test::LockHoldingChromium;
using test::shown_name;
using test::terminate_and_wait;
using test::wait_until;
using test::with_path;

class RealBrowsers : public ::testing::Test {
protected:
    // Made once for the group: the browsers take seconds to start.
    static void SetUpTestSuite()
    {
        s_skip = test::missing_real_browsers();
        if (!s_skip.empty())
            return;
        s_root = std::make_unique<test::TempDir>();
        auto const log = s_root->path() / "browsers.log";
        s_xvfb = std::make_unique<test::VirtualDisplay>(s_root->path() / "xvfb.log");
        s_display = s_xvfb->name();
        if (s_display.empty()) {
            s_skip = "the virtual display did not start";
            return;
        }
        // A user who ran chromium on a folder of its own and Firefox as a new user (XDG layout) ...
        s_new_home = s_root->mkdir("new-user");
        // ... and one whose Firefox has kept its old ~/.mozilla folder.
        s_old_home = s_root->mkdir("old-user");
        s_root->mkdir("old-user/.mozilla/firefox");
        test::give_to_unprivileged(s_root->path().string());

        s_chromium_work = s_new_home / "chromium-work";
        for (auto const* profile : { "Default", "Profile 1" }) {
            Browser chromium(
                { kChromium, "--headless", "--user-data-dir=" + s_chromium_work.string(),
                    std::string("--profile-directory=") + profile, "--no-first-run", "about:blank" },
                env(s_new_home), log);
            bool const made = wait_until([&] {
                return fs::exists(s_chromium_work / profile / "Preferences") || chromium.ended_by_itself();
            }) && fs::exists(s_chromium_work / profile / "Preferences");
            auto const end = chromium.how_it_ended();
            if (!chromium.stop() || !made) {
                s_broken = std::string("chromium wrote no profile ") + profile + " (" + end + "):\n"
                    + test::read_file(log);
                return;
            }
        }
        Browser create_new({ kFirefox, "-CreateProfile", "Work" }, env(s_new_home), log);
        Browser create_old({ kFirefox, "-CreateProfile", "Legacy" }, env(s_old_home), log);
        if (!create_new.finish() || !create_old.finish())
            s_broken = "firefox-esr -CreateProfile failed:\n" + test::read_file(log) + "\nXvfb "
                + (s_xvfb->running() ? "runs" : "ended") + " on " + s_display + ":\n"
                + test::read_file(s_root->path() / "xvfb.log");
    }

    static void TearDownTestSuite()
    {
        s_xvfb.reset();
        s_root.reset();
    }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_broken.empty()) << s_broken;
    }

    // The browser's environment: the user's home and the display, nothing of the test's own.
    static std::vector<std::string> env(fs::path const& home) { return test::browser_env(home, s_display); }

    static fs::path log() { return s_root->path() / "browsers.log"; }

    // Pellora's view of the machine for the user whose home this is.
    static std::vector<DetectedProfile> discover(
        fs::path const& home, std::vector<std::string> const& sources = {})
    {
        return list_all_source_profiles_impl(sources, test::folders_in(home), platform::browser_table());
    }

    static bool running(
        fs::path const& home, fs::path const& profile, std::vector<std::string> const& sources = {})
    {
        auto const rows = with_path(discover(home, sources), profile);
        return rows.size() == 1 && rows.front().is_running;
    }

    // Runs `pellora invoke launch_source_profile` on the profile as the ordinary user, as a script would.
    static test::InvokedAsUser invoke_launch(fs::path const& profile)
    {
        return test::invoke_as_user("launch_source_profile",
            nlohmann::json { { "path", profile.string() }, { "browser", "chromium" } }.dump(),
            env(s_new_home));
    }

    // The browser windows chromium shows for the data folder on the test's display (its window class
    // names the folder: "chromium (<folder>)").
    static int chromium_windows(fs::path const& user_data)
    {
        return test::count_windows(s_display, "(\"chromium (" + user_data.string() + ")\"");
    }

    // The chromium main processes (not its helpers, which carry --type=) on the data folder.
    static std::vector<std::uint32_t> chromium_browsers(fs::path const& user_data)
    {
        std::vector<std::uint32_t> found;
        for (auto const& process : platform::list_processes()) {
            auto const& args = process.args;
            bool const on_folder
                = std::find(args.begin(), args.end(), "--user-data-dir=" + user_data.string()) != args.end();
            bool const helper = std::any_of(
                args.begin(), args.end(), [](std::string const& arg) { return arg.starts_with("--type="); });
            if (on_folder && !helper)
                found.push_back(process.pid);
        }
        return found;
    }

    void every_profile_is_found_once_with_its_browser_path_and_own_name();
    void starting_a_discovered_chromium_profile_opens_its_own_data();
    void a_second_start_on_a_running_chromium_profile_opens_a_window_in_it();
    void profiles_opened_the_ordinary_way_show_as_running_until_the_browsers_close();

    static inline std::string s_skip, s_broken;
    static inline std::unique_ptr<test::TempDir> s_root;
    static inline std::unique_ptr<test::VirtualDisplay> s_xvfb;
    static inline std::string s_display;
    static inline fs::path s_new_home, s_old_home, s_chromium_work;
};

// The parts run in this order in one test: the browsers take seconds to start, and the fixture they
// make is shared (the last part adds chromium's own data folder to the first user's home).
TEST_F(RealBrowsers, FindNameStartAndSeeRunningWhatTheBrowsersWrote)
{
    {
        SCOPED_TRACE("every profile is found once with its browser, path and own name");
        every_profile_is_found_once_with_its_browser_path_and_own_name();
    }
    {
        SCOPED_TRACE("starting a discovered chromium profile opens its own data");
        starting_a_discovered_chromium_profile_opens_its_own_data();
    }
    {
        SCOPED_TRACE("a second start on a running chromium profile opens a window in it");
        a_second_start_on_a_running_chromium_profile_opens_a_window_in_it();
    }
    {
        SCOPED_TRACE("profiles opened the ordinary way show as running until the browsers close");
        profiles_opened_the_ordinary_way_show_as_running_until_the_browsers_close();
    }
}

void RealBrowsers::every_profile_is_found_once_with_its_browser_path_and_own_name()
{
    auto const found = discover(s_new_home, { s_chromium_work.string() });
    for (auto const* folder : { "Default", "Profile 1" }) {
        SCOPED_TRACE(folder);
        auto const rows = with_path(found, s_chromium_work / folder);
        ASSERT_EQ(rows.size(), 1u);
        auto const name = shown_name(s_chromium_work, folder);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(rows[0].name, name);
        // The folder's path names no browser: it opens with the installed Chrome-style one.
        EXPECT_TRUE(is_chrome_style(rows[0].browser));
        EXPECT_TRUE(get_browser_binary(platform::browser_table(), json_value(rows[0].browser)));
        EXPECT_FALSE(rows[0].is_running);
    }
    for (auto const& profile : found) {
        EXPECT_NE(profile.path, s_chromium_work.string());
        EXPECT_FALSE(profile.path.ends_with("Guest Profile") || profile.path.ends_with("System Profile"))
            << profile.path;
    }

    auto const work = firefox_profile(s_new_home / ".config/mozilla/firefox", ".Work");
    ASSERT_FALSE(work.empty()) << "firefox-esr wrote its new user's profile elsewhere";
    auto const rows = with_path(found, work);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].browser, NativeBrowser::Firefox);
    EXPECT_EQ(rows[0].name, "Firefox - Work");
    EXPECT_EQ(found.size(), 3u) << "only the chromium folder's two profiles and Firefox's one";

    auto const legacy = firefox_profile(s_old_home / ".mozilla/firefox", ".Legacy");
    ASSERT_FALSE(legacy.empty());
    auto const old = discover(s_old_home);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].path, legacy.string());
    EXPECT_EQ(old[0].name, "Firefox - Legacy");
}

void RealBrowsers::starting_a_discovered_chromium_profile_opens_its_own_data()
{
    auto const profile = s_chromium_work / "Profile 1";
    auto const [closed, status, printed, errors] = invoke_launch(profile);

    // The browser that now holds the folder's lock, started on that profile.
    LockHoldingChromium browser(s_chromium_work, "Profile 1");
    ASSERT_TRUE(closed) << "pellora invoke held its output open while the browser ran";
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(printed, "null\n");
    EXPECT_EQ(errors, "");
    ASSERT_TRUE(browser.started) << "no chromium runs on " << profile;
    auto const args = platform::find_process(*browser.pid)->args;
    EXPECT_NE(std::find(args.begin(), args.end(), "--user-data-dir=" + s_chromium_work.string()), args.end());

    EXPECT_TRUE(wait_until([&] { return running(s_new_home, profile, { s_chromium_work.string() }); }));
    auto const rows = discover(s_new_home, { s_chromium_work.string() });
    ASSERT_EQ(with_path(rows, s_chromium_work / "Default").size(), 1u);
    EXPECT_FALSE(with_path(rows, s_chromium_work / "Default")[0].is_running);

    EXPECT_TRUE(terminate_and_wait(static_cast<pid_t>(*browser.pid), false));
    browser.pid.reset();
    EXPECT_FALSE(with_path(discover(s_new_home, { s_chromium_work.string() }), profile)[0].is_running);
    // The browser opened the profile where it lies, and made no new one inside it.
    EXPECT_FALSE(fs::exists(profile / "Local State"));
    EXPECT_FALSE(fs::exists(profile / "Default"));
}

void RealBrowsers::a_second_start_on_a_running_chromium_profile_opens_a_window_in_it()
{
    auto const profile = s_chromium_work / "Default";
    auto const first = invoke_launch(profile);
    ASSERT_TRUE(first.closed);
    ASSERT_EQ(first.out, "null\n") << first.err;
    LockHoldingChromium browser(s_chromium_work, "Default");
    ASSERT_TRUE(browser.started) << "no chromium runs on " << profile;
    ASSERT_TRUE(wait_until([&] { return chromium_windows(s_chromium_work) == 1; }))
        << chromium_windows(s_chromium_work) << " windows";

    // Start again while it runs: the running browser opens a second window, and the process Pellora
    // started hands it over and ends, so one browser stays on the folder.
    auto const second = invoke_launch(profile);
    ASSERT_TRUE(second.closed);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "null\n");
    EXPECT_TRUE(wait_until([&] { return chromium_windows(s_chromium_work) == 2; }))
        << chromium_windows(s_chromium_work) << " windows";
    EXPECT_TRUE(wait_until([&] {
        return chromium_browsers(s_chromium_work) == std::vector<std::uint32_t> { *browser.pid };
    })) << chromium_browsers(s_chromium_work).size()
        << " browsers on the folder";
    EXPECT_EQ(chrome_lock_holder(s_chromium_work), browser.pid);

    EXPECT_TRUE(terminate_and_wait(static_cast<pid_t>(*browser.pid), false));
    browser.pid.reset();
}

void RealBrowsers::profiles_opened_the_ordinary_way_show_as_running_until_the_browsers_close()
{
    // chromium on a named profile of its own data folder, Firefox by the profile's name.
    auto const chromium_profile = s_new_home / ".config/chromium/Profile 1";
    auto const work = firefox_profile(s_new_home / ".config/mozilla/firefox", ".Work");
    ASSERT_FALSE(work.empty());
    {
        // Not headless: without --user-data-dir a headless chromium works on a temporary folder.
        Browser chromium({ kChromium, "--profile-directory=Profile 1", "--no-first-run", "about:blank" },
            env(s_new_home), log(), [&] { return chrome_lock_holder(chromium_profile.parent_path()); });
        Browser firefox({ kFirefox, "-P", "Work", "about:blank" }, env(s_new_home), log(),
            [&] { return firefox_lock_holder(work); });
        EXPECT_TRUE(wait_until([&] { return running(s_new_home, chromium_profile); }))
            << test::read_file(log());
        EXPECT_TRUE(wait_until([&] { return running(s_new_home, work); })) << test::read_file(log());
        EXPECT_TRUE(chromium.stop());
        EXPECT_TRUE(firefox.stop());
    }
    EXPECT_FALSE(running(s_new_home, chromium_profile));
    EXPECT_FALSE(running(s_new_home, work));

    // Firefox on the old layout's profile by its path.
    auto const legacy = firefox_profile(s_old_home / ".mozilla/firefox", ".Legacy");
    ASSERT_FALSE(legacy.empty());
    Browser firefox({ kFirefox, "--profile", legacy.string(), "about:blank" }, env(s_old_home), log(),
        [&] { return firefox_lock_holder(legacy); });
    EXPECT_TRUE(wait_until([&] { return running(s_old_home, legacy); })) << test::read_file(log());
    EXPECT_TRUE(firefox.stop());
    EXPECT_FALSE(running(s_old_home, legacy));
}

} // namespace
} // namespace pellora::discovery_test
