// What the machine's real browsers (Debian's chromium and firefox-esr) made, as Pellora lists, starts,
// imports and deletes it: a Firefox profile group made with Firefox's own profile switcher, a chromium
// profile made with --profile-directory, deletions that the browsers do not undo and that never hit a
// running profile, and an imported profile that opens with its own cookies.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/discovery/firefox_profiles.h"
#include "core/discovery/source_profiles.h"
#include "core/profile/profile_locks.h"
#include "platform/browser_table.h"
#include "platform/process_table.h"
#include "tests/support/cookie_server.h"
#include "tests/support/core_app.h"
#include "tests/support/group_store.h"
#include "tests/support/marionette.h"
#include "tests/support/real_browsers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using test::Browser;
using test::firefox_profile;
using test::kChromium;
using test::kFirefox;
using test::shown_name;
using test::terminate_and_wait;
using test::wait_until;
using test::with_path;

// The rows of a Chromium cookie database for a host, read by SQLite from a private copy (the browser may
// hold the file).
int cookies_for(fs::path const& database, std::string const& host)
{
    test::TempDir copy;
    std::error_code ec;
    fs::copy_file(database, copy / "Cookies", ec);
    if (ec)
        return -1;
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open((copy / "Cookies").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM cookies WHERE host_key = ?1", -1, &query, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(query, 1, host.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW)
                count = sqlite3_column_int(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
}

// Whether some process has the file open (the path is the test's own: only its browser can).
bool held_open(fs::path const& file)
{
    for (auto const& process : platform::list_processes()) {
        std::error_code ec;
        for (auto const& fd : fs::directory_iterator("/proc/" + std::to_string(process.pid) + "/fd", ec)) {
            auto const target = fs::read_symlink(fd.path(), ec);
            if (!ec && target == file)
                return true;
        }
    }
    return false;
}

class RealBrowsersTruth : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_skip = test::missing_real_browsers();
        if (!s_skip.empty())
            return;
        s_root = std::make_unique<test::TempDir>();
        test::give_to_unprivileged(s_root->path().string());
        s_xvfb = std::make_unique<test::VirtualDisplay>(s_root->path() / "xvfb.log");
        s_display = s_xvfb->name();
        if (s_display.empty())
            s_skip = "the virtual display did not start";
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
        auto const name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_home = s_root->mkdir(name);
        test::give_to_unprivileged(m_home.string());
    }

    // The browser's environment: the user's home and the display, nothing of the test's own.
    std::vector<std::string> env() const { return test::browser_env(m_home, s_display); }

    fs::path log() const { return s_root->path() / "browsers.log"; }

    std::vector<DetectedProfile> discover() const
    {
        return list_all_source_profiles_impl({}, test::folders_in(m_home), platform::browser_table());
    }

    // `pellora invoke COMMAND ARGUMENTS` as the ordinary user of this home, as a script would run it.
    test::InvokedAsUser invoke(std::string const& command, json const& arguments) const
    {
        return test::invoke_as_user(command, arguments.dump(), env());
    }

    // delete_source_profiles as the window calls it: the messages for the paths that were not deleted.
    std::vector<std::string> delete_profiles(std::vector<fs::path> const& paths) const
    {
        json list = json::array();
        for (auto const& path : paths)
            list.push_back(path.string());
        auto const answer = invoke("delete_source_profiles", { { "paths", list } });
        auto const parsed = json::parse(answer.out, nullptr, false);
        EXPECT_EQ(answer.status, 0) << answer.err;
        return parsed.is_array() ? parsed.get<std::vector<std::string>>()
                                 : std::vector<std::string> { answer.out };
    }

    // Starts chromium on a profile of the home's own data folder, as a user would; ended by the lock's
    // holder.
    std::unique_ptr<Browser> chromium(std::vector<std::string> arguments) const
    {
        std::vector<std::string> argv { kChromium, "--no-first-run", "--no-default-browser-check" };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto const data = m_home / ".config/chromium";
        return std::make_unique<Browser>(argv, env(), log(), [data] { return chrome_lock_holder(data); });
    }

    // The chromium windows on the test's own display, which shows a window once a profile is open.
    static int chromium_windows() { return test::count_windows(s_display, "(\"chromium\" "); }

    static inline std::string s_skip;
    static inline std::unique_ptr<test::TempDir> s_root;
    static inline std::unique_ptr<test::VirtualDisplay> s_xvfb;
    static inline std::string s_display;
    fs::path m_home;
};

TEST_F(RealBrowsersTruth, ChromiumProfilesAreListedImportedAndDeletedForGood)
{
    auto const data = m_home / ".config/chromium";
    test::CookieServer server;

    // Three profiles made the ordinary way; Profile 1, used last, visits a page that sets a cookie. So an
    // ordinary start opens Profile 1 again while chromium's Local State names it.
    for (auto const* profile : { "Default", "Custom", "Profile 1" }) {
        SCOPED_TRACE(profile);
        bool const visit = std::string(profile) == "Profile 1";
        auto browser = chromium({ std::string("--profile-directory=") + profile,
            visit ? server.address("/set") : std::string("about:blank") });
        // Chromium writes its cookies to disk every half minute while it runs, not when it is ended.
        ASSERT_TRUE(wait_until([&] {
            return fs::exists(data / profile / "Preferences")
                && (!visit || cookies_for(data / profile / "Cookies", "127.0.0.1") == 1);
        })) << "chromium kept no cookie\n"
            << test::read_file(log());
        // A started profile is in use: the window and the core say so and delete nothing.
        ASSERT_TRUE(wait_until([&] {
            auto const rows = with_path(discover(), data / profile);
            return rows.size() == 1 && rows[0].is_running;
        }));
        EXPECT_EQ(delete_profiles({ data / profile }),
            std::vector<std::string> {
                (data / profile).string() + " is in use by Chromium; close it first" });
        EXPECT_TRUE(fs::exists(data / profile / "Preferences"));
        if (visit) {
            EXPECT_EQ(delete_profiles({ data / "Default" }),
                std::vector<std::string> { "Chromium is running on " + data.string()
                    + "; close it first to delete " + (data / "Default").string() });
        }
        ASSERT_TRUE(browser->stop());
    }

    {
        SCOPED_TRACE("a profile named by Local State is listed under the name chromium shows");
        auto const rows = with_path(discover(), data / "Custom");
        ASSERT_EQ(rows.size(), 1u);
        auto const name = shown_name(data, "Custom");
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(rows[0].name, "Chromium - " + name);
        EXPECT_EQ(rows[0].browser, NativeBrowser::Chromium);
        EXPECT_FALSE(rows[0].is_running);
    }

    {
        SCOPED_TRACE("an imported profile opens with its own cookies");
        auto const imported = invoke("import_profile",
            { { "sourcePath", (data / "Profile 1").string() }, { "browser", "chromium" },
                { "name", "Imported" } });
        ASSERT_EQ(imported.status, 0) << imported.err;
        auto const copy = fs::path(json::parse(imported.out).at("path").get<std::string>());
        auto const started = invoke("launch_profile_url",
            { { "path", copy.string() }, { "browser", "chromium" }, { "url", server.address("/imported") } });
        ASSERT_EQ(started.status, 0) << started.err;
        EXPECT_TRUE(wait_until([&] { return !server.cookies_sent_to("/imported").empty(); }))
            << test::read_file(log());
        EXPECT_EQ(server.cookies_sent_to("/imported"), std::vector<std::string> { "pellora=truth" });
        EXPECT_TRUE(wait_until([&] { return held_open(copy / "Default/Cookies"); }))
            << "chromium did not open the copy's Cookies";
        EXPECT_FALSE(fs::exists(copy / "Cookies"));
        auto const holder = chrome_lock_holder(copy);
        ASSERT_TRUE(holder);
        EXPECT_TRUE(terminate_and_wait(static_cast<pid_t>(*holder), false));
    }

    {
        SCOPED_TRACE("a deleted profile stays deleted when chromium starts again");
        EXPECT_EQ(delete_profiles({ data / "Profile 1" }), std::vector<std::string> {});
        EXPECT_FALSE(fs::exists(data / "Profile 1"));
        EXPECT_EQ(shown_name(data, "Profile 1"), "");
        // An ordinary start: chromium opens the profiles it remembers.
        auto browser = chromium({ "about:blank" });
        ASSERT_TRUE(wait_until([&] { return chrome_lock_holder(data).has_value(); }));
        ASSERT_TRUE(wait_until([&] { return chromium_windows() > 0; })) << "chromium opened no window";
        ASSERT_TRUE(browser->stop());
        EXPECT_FALSE(fs::exists(data / "Profile 1")) << "chromium made the deleted profile again";
        EXPECT_EQ(shown_name(data, "Profile 1"), "");
        EXPECT_TRUE(with_path(discover(), data / "Profile 1").empty());
        EXPECT_EQ(with_path(discover(), data / "Custom").size(), 1u);
    }
}

TEST_F(RealBrowsersTruth, AFirefoxProfileGroupIsListedStartedAndDeletedMemberByMember)
{
    auto const data = m_home / ".config/mozilla/firefox";
    Browser create({ kFirefox, "-CreateProfile", "Work" }, env(), log());
    ASSERT_TRUE(create.finish()) << test::read_file(log());
    auto const work = firefox_profile(data, ".Work");
    ASSERT_FALSE(work.empty());

    // Firefox's own profile switcher makes the group: the running profile and two new members.
    std::ofstream(work / "user.js") << "user_pref(\"marionette.port\", 0);\n"
                                       "user_pref(\"browser.profiles.enabled\", true);\n";
    test::give_to_unprivileged(work.string());
    {
        Browser firefox(
            { kFirefox, "-P", "Work", "--marionette", "--remote-allow-system-access", "about:blank" }, env(),
            log(), [&] { return firefox_lock_holder(work); });
        auto const made = test::run_chrome_script(work, R"(return (async () => {
            const { SelectableProfileService } = ChromeUtils.importESModule(
                "resource:///modules/profiles/SelectableProfileService.sys.mjs");
            await SelectableProfileService.createNewProfile(false);
            await SelectableProfileService.createNewProfile(false);
            return (await SelectableProfileService.getAllProfiles()).map(p => p.name);
        })();)",
            true);
        ASSERT_TRUE(made.value) << made.error << "\n" << test::read_file(log());
        EXPECT_EQ(*made.value, json::array({ "Original profile", "Profile 1", "Profile 2" }));
        EXPECT_TRUE(wait_until([&] { return firefox.ended_by_itself() || !firefox_lock_holder(work); }));
        EXPECT_TRUE(firefox.stop());
    }
    auto const one = firefox_profile(data, ".Profile 1");
    auto const two = firefox_profile(data, ".Profile 2");
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    auto const ini = test::read_file(data / "profiles.ini");
    ASSERT_NE(ini.find("StoreID="), std::string::npos) << ini;

    {
        SCOPED_TRACE("a member starts on its own folder, and the group's entry follows it");
        auto const started
            = invoke("launch_source_profile", { { "path", one.string() }, { "browser", "firefox" } });
        ASSERT_EQ(started.status, 0) << started.err;
        ASSERT_TRUE(wait_until([&] { return firefox_lock_holder(one).has_value(); }))
            << test::read_file(log());
        EXPECT_TRUE(wait_until([&] {
            return test::read_file(data / "profiles.ini").find("Path=" + one.filename().string())
                != std::string::npos;
        })) << test::read_file(data / "profiles.ini");

        // Every member once, under its own name; the group's Name (Work) lends itself to none.
        auto const found = discover();
        for (auto const& [folder, name] : { std::pair { work, "Original profile" },
                 std::pair { one, "Profile 1" }, std::pair { two, "Profile 2" } }) {
            SCOPED_TRACE(name);
            auto const rows = with_path(found, folder);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].name, std::string("Firefox - ") + name);
            EXPECT_EQ(rows[0].browser, NativeBrowser::Firefox);
            EXPECT_EQ(rows[0].is_running, folder == one);
        }
        EXPECT_EQ(found.size(), 3u);

        EXPECT_EQ(delete_profiles({ one, two }),
            (std::vector<std::string> { one.string() + " is in use by Firefox; close it first",
                "Firefox is running on " + data.string() + "; close it first to delete " + two.string() }));
        auto const holder = firefox_lock_holder(one);
        ASSERT_TRUE(holder);
        EXPECT_TRUE(terminate_and_wait(static_cast<pid_t>(*holder), false));
    }

    auto const id_at = ini.find("StoreID=") + 8;
    auto const store
        = data / "Profile Groups" / (ini.substr(id_at, ini.find('\n', id_at) - id_at) + ".sqlite");
    {
        SCOPED_TRACE("deleted members leave the store, and the group's entry follows a member that is left");
        EXPECT_EQ(delete_profiles({ two, one }), std::vector<std::string> {});
        EXPECT_FALSE(fs::exists(one));
        EXPECT_FALSE(fs::exists(two));
        auto const rows = test::store_rows(store);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NE(rows[0].find("|" + work.filename().string() + "|Original profile"), std::string::npos)
            << rows[0];
        EXPECT_NE(test::read_file(data / "profiles.ini").find("Path=" + work.filename().string()),
            std::string::npos);
        EXPECT_TRUE(fs::exists(store.string() + ".pellora-backup"));
    }

    {
        SCOPED_TRACE(
            "Firefox started by the group's name opens what is left, and makes no deleted member again");
        Browser firefox({ kFirefox, "-P", "Work", "about:blank" }, env(), log(),
            [&] { return firefox_lock_holder(work); });
        EXPECT_TRUE(wait_until([&] { return firefox_lock_holder(work).has_value(); }))
            << test::read_file(log());
        EXPECT_TRUE(firefox.stop());
        EXPECT_FALSE(fs::exists(one));
        EXPECT_FALSE(fs::exists(two));
        auto const found = discover();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].path, work.string());
        EXPECT_EQ(found[0].name, "Firefox - Original profile");
    }
}

} // namespace
} // namespace pellora::discovery_test
