// The profiles the machine's real browsers (Debian's chromium and firefox-esr) wrote, copied into the
// folders every other build keeps them in (Flatpak apps, Snaps, vendor packages, channels, the Firefox
// forks): each is listed once under its own name and build, and Start runs that build's program in its
// own way (recording programs stand in for flatpak, the Snaps' launchers and the vendors' executables).
#include <algorithm>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/desktop/profile_desktop_id.h"
#include "core/discovery/source_profiles.h"
#include "core/managed/launch_cooldowns.h"
#include "core/managed/spawn_browser.h"
#include "platform/browser_table.h"
#include "tests/support/core_app.h"
#include "tests/support/real_browsers.h"
#include "tests/support/recording_browser.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {
namespace {

namespace fs = std::filesystem;
using platform::BrowserBuild;
using test::Browser;
using test::kChromium;
using test::kFirefox;
using Args = std::vector<std::string>;

// Makes one Chromium data folder and one Firefox folder for the whole group, which the tests copy
// and leave unchanged. A failed setup is noted in one of two strings: s_skip when the machine
// lacks what is needed, s_broken when a browser ran but gave no usable profile. SetUp turns them
// into a skip or a failure before a test body runs.
class RealBrowserLayouts : public ::testing::Test {
protected:
    // The browsers write their profiles once for the group.
    static void SetUpTestSuite()
    {
        s_skip = test::missing_real_browsers();
        if (!s_skip.empty())
            return;
        s_root = std::make_unique<test::TempDir>();
        // Both browsers write to this log, and its text goes into the failure messages.
        auto const log = s_root->path() / "browsers.log";
        s_xvfb = std::make_unique<test::VirtualDisplay>(s_root->path() / "xvfb.log");
        // An empty name means there is no display to run on, which counts as a lack of the machine
        // and not as a broken browser.
        if (s_xvfb->name().empty()) {
            s_skip = "the virtual display did not start";
            return;
        }
        auto const maker = s_root->mkdir("maker");
        s_root->mkdir("maker/.mozilla/firefox");
        // Comes after the folders are made, so that they are handed over too and the browsers can
        // write in them.
        test::give_to_unprivileged(s_root->path().string());
        auto const env = test::browser_env(maker, s_xvfb->name());

        s_chromium_data = maker / "chromium-data";
        {
            // The inner block ends Chromium's object before Firefox is started.
            Browser chromium({ kChromium, "--headless", "--user-data-dir=" + s_chromium_data.string(),
                                 "--profile-directory=Default", "--no-first-run", "about:blank" },
                env, log);
            // The wait also ends when Chromium exits early, so that a crash does not cost the full
            // waiting time. The file is therefore looked for once more afterwards, to tell the two
            // endings apart.
            bool const made = test::wait_until([&] {
                return fs::exists(s_chromium_data / "Default/Preferences") || chromium.ended_by_itself();
            }) && fs::exists(s_chromium_data / "Default/Preferences");
            // Stopping comes first in the condition, so it happens even when no profile was made.
            // The data folder is copied later and must not be written to by then.
            if (!chromium.stop() || !made) {
                s_broken = "chromium wrote no profile:\n" + test::read_file(log);
                return;
            }
        }
        // With -CreateProfile Firefox makes the profile and exits by itself, so its end is awaited
        // instead of brought about.
        Browser create({ kFirefox, "-CreateProfile", "Work" }, env, log);
        if (!create.finish()) {
            s_broken = "firefox-esr -CreateProfile failed:\n" + test::read_file(log);
            return;
        }
        // Firefox may use either folder. One counts only if it has a profiles.ini and a profile
        // ending in ".Work"; should both qualify, the second is taken.
        for (auto const* folder : { ".config/mozilla/firefox", ".mozilla/firefox" }) {
            if (fs::exists(maker / folder / "profiles.ini")
                && !test::firefox_profile(maker / folder, ".Work").empty())
                s_firefox_data = maker / folder;
        }
        if (s_firefox_data.empty())
            s_broken = "firefox-esr wrote no profiles.ini";
    }

    static void TearDownTestSuite()
    {
        // The display goes before the folder, since its log lies in there.
        s_xvfb.reset();
        s_root.reset();
    }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        // A fatal failure here keeps the test body from running on empty paths.
        ASSERT_TRUE(s_broken.empty()) << s_broken;
    }

    static void copy_into(fs::path const& from, fs::path const& to)
    {
        // Only the parent is made; the copy creates the last folder itself.
        fs::create_directories(to.parent_path());
        // Links are copied as links. Following them would fail on one whose target does not exist,
        // such as a lock link a browser left.
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

    static inline std::string s_skip, s_broken;
    static inline std::unique_ptr<test::TempDir> s_root;
    static inline std::unique_ptr<test::VirtualDisplay> s_xvfb;
    static inline fs::path s_chromium_data, s_firefox_data;
};

// Where a build keeps its profiles, and how Pellora names and starts what it finds there.
struct Layout {
    std::string folder; // below the home; the chromium data folder or Firefox's profiles.ini folder goes here
    bool chromium; // a Chrome-style data folder (else a Firefox-family one)
    std::string key; // the browser it belongs to
    BrowserBuild build;
    // The row's name before " - <profile>": the build is named where the browser has profiles in two.
    std::string label;
    std::string app; // a Flatpak's app id
};

// Each row is one place for a copied profile and must yield exactly one listed profile, as the
// first test compares the count of rows with the count of results. Rows may share a browser and a
// build, like Firefox's two native folders, and then share the program too. A new row needs a key
// known to the browser table, and a Flatpak row also an app id listed there.
Layout const kLayouts[] = {
    { ".var/app/org.chromium.Chromium/config/chromium", true, "chromium", BrowserBuild::Flatpak,
        "Chromium (Flatpak)", "org.chromium.Chromium" },
    { "snap/chromium/common/chromium", true, "chromium", BrowserBuild::Snap, "Chromium (Snap)", "" },
    { ".config/google-chrome", true, "chrome", BrowserBuild::Native, "Chrome", "" },
    { ".var/app/com.google.Chrome/config/google-chrome", true, "chrome", BrowserBuild::Flatpak,
        "Chrome (Flatpak)", "com.google.Chrome" },
    { ".config/google-chrome-beta", true, "chrome-beta", BrowserBuild::Native, "Chrome Beta", "" },
    { ".config/google-chrome-unstable", true, "chrome-dev", BrowserBuild::Native, "Chrome Dev", "" },
    { ".config/microsoft-edge", true, "edge", BrowserBuild::Native, "Edge", "" },
    { ".var/app/com.microsoft.Edge/config/microsoft-edge", true, "edge", BrowserBuild::Flatpak,
        "Edge (Flatpak)", "com.microsoft.Edge" },
    { ".config/microsoft-edge-beta", true, "edge-beta", BrowserBuild::Native, "Edge Beta", "" },
    { ".config/microsoft-edge-dev", true, "edge-dev", BrowserBuild::Native, "Edge Dev", "" },
    { ".config/BraveSoftware/Brave-Browser", true, "brave", BrowserBuild::Native, "Brave", "" },
    { ".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser", true, "brave", BrowserBuild::Flatpak,
        "Brave (Flatpak)", "com.brave.Browser" },
    { "snap/brave/current/.config/BraveSoftware/Brave-Browser", true, "brave", BrowserBuild::Snap,
        "Brave (Snap)", "" },
    { ".config/BraveSoftware/Brave-Browser-Beta", true, "brave-beta", BrowserBuild::Native, "Brave Beta",
        "" },
    { ".config/BraveSoftware/Brave-Browser-Nightly", true, "brave-nightly", BrowserBuild::Native,
        "Brave Nightly", "" },
    { ".config/vivaldi", true, "vivaldi", BrowserBuild::Native, "Vivaldi", "" },
    { ".var/app/com.vivaldi.Vivaldi/config/vivaldi", true, "vivaldi", BrowserBuild::Flatpak,
        "Vivaldi (Flatpak)", "com.vivaldi.Vivaldi" },
    { "snap/vivaldi/current/.config/vivaldi", true, "vivaldi", BrowserBuild::Snap, "Vivaldi (Snap)", "" },
    { ".config/vivaldi-snapshot", true, "vivaldi-snapshot", BrowserBuild::Native, "Vivaldi Snapshot", "" },
    // Opera keeps a chromium-made data folder as it is (its own main profile may also be the folder itself).
    { ".config/opera", true, "opera", BrowserBuild::Native, "Opera", "" },
    { ".var/app/com.opera.Opera/config/opera", true, "opera", BrowserBuild::Flatpak, "Opera (Flatpak)",
        "com.opera.Opera" },
    { "snap/opera/current/.config/opera", true, "opera", BrowserBuild::Snap, "Opera (Snap)", "" },
    { ".config/mozilla/firefox", false, "firefox", BrowserBuild::Native, "Firefox", "" },
    { ".mozilla/firefox", false, "firefox", BrowserBuild::Native, "Firefox", "" },
    { "snap/firefox/common/.mozilla/firefox", false, "firefox", BrowserBuild::Snap, "Firefox (Snap)", "" },
    { ".var/app/org.mozilla.firefox/.mozilla/firefox", false, "firefox", BrowserBuild::Flatpak,
        "Firefox (Flatpak)", "org.mozilla.firefox" },
    { ".var/app/org.mozilla.firefox/config/mozilla/firefox", false, "firefox", BrowserBuild::Flatpak,
        "Firefox (Flatpak)", "org.mozilla.firefox" },
    { ".librewolf", false, "librewolf", BrowserBuild::Native, "LibreWolf", "" },
    { ".config/librewolf/librewolf", false, "librewolf", BrowserBuild::Native, "LibreWolf", "" },
    { ".var/app/io.gitlab.librewolf-community/.librewolf", false, "librewolf", BrowserBuild::Flatpak,
        "LibreWolf (Flatpak)", "io.gitlab.librewolf-community" },
    { ".floorp", false, "floorp", BrowserBuild::Native, "Floorp", "" },
    { ".var/app/one.ablaze.floorp/.floorp", false, "floorp", BrowserBuild::Flatpak, "Floorp (Flatpak)",
        "one.ablaze.floorp" },
    { ".waterfox", false, "waterfox", BrowserBuild::Native, "Waterfox", "" },
    { ".var/app/net.waterfox.waterfox/.waterfox", false, "waterfox", BrowserBuild::Flatpak,
        "Waterfox (Flatpak)", "net.waterfox.waterfox" },
    { ".config/zen", false, "zen", BrowserBuild::Native, "Zen", "" },
    { ".zen", false, "zen", BrowserBuild::Native, "Zen", "" },
    { ".var/app/app.zen_browser.zen/.zen", false, "zen", BrowserBuild::Flatpak, "Zen (Flatpak)",
        "app.zen_browser.zen" },
};

TEST_F(RealBrowserLayouts, EachCopiedProfileIsListedOnceByItsBuildAndStartedThroughThatBuildsProgram)
{
    test::TempDir root;
    auto const home = root.mkdir("home");
    for (auto const& layout : kLayouts)
        copy_into(layout.chromium ? s_chromium_data : s_firefox_data, home / layout.folder);
    // A Snap's "current" is a link to the revision it runs.
    for (auto const* snap : { "brave", "vivaldi", "opera" }) {
        // The copy was made as a real folder named "current". It becomes revision 12 with a
        // relative link in its old place, so these profiles can be reached by two paths and must
        // still be listed once.
        fs::rename(home / "snap" / snap / "current", home / "snap" / snap / "12");
        fs::create_directory_symlink("12", home / "snap" / snap / "current");
    }

    // Every build of each browser installed, each program a recorder of its own.
    test::RecordingBrowser native(root.path() / "rec/native");
    test::RecordingBrowser flatpak(root.path() / "rec/flatpak");
    test::RecordingBrowser snap(root.path() / "rec/snap");
    // The roots given lie in the temporary folder, which keeps the machine's own browsers out of
    // the result.
    platform::BrowserSearchRoots const roots { root.path() / "sys", {}, home / ".local/share", home };
    auto table = platform::browser_table_linux(roots);
    // The programs are put where the table itself looks for them, so the paths need not be
    // repeated here. This has to be done before the listing, which reports whether a browser is
    // installed.
    for (auto const& layout : kLayouts) {
        auto const row
            = std::find_if(table.begin(), table.end(), [&](auto const& r) { return r.key == layout.key; });
        ASSERT_NE(row, table.end()) << layout.key;
        // Rows that share a program link the same place twice; the second attempt fails because
        // the link exists, and the error code takes that without throwing.
        std::error_code ec;
        auto const link = [&](fs::path const& program, fs::path const& at) {
            fs::create_directories(at.parent_path());
            fs::create_symlink(program, at, ec);
        };
        if (layout.build == BrowserBuild::Native) {
            // One of the possible places is enough for the browser to count as installed.
            link(native.program(), row->executables.front());
        } else if (layout.build == BrowserBuild::Flatpak) {
            auto const app = std::find_if(row->flatpaks.begin(), row->flatpaks.end(),
                [&](auto const& f) { return f.app_id == layout.app; });
            ASSERT_NE(app, row->flatpaks.end()) << layout.app;
            // A Flatpak needs two things: the folder of the installed app and a flatpak program to
            // run it with.
            fs::create_directories(app->installed.back());
            link(flatpak.program(), row->flatpak_programs.front());
        } else {
            ASSERT_TRUE(row->snap) << layout.key;
            link(snap.program(), row->snap->launcher);
        }
    }

    // Chromium chose this name itself, so it is read from the data it wrote instead of being
    // spelled out.
    auto const chromium_name = test::shown_name(s_chromium_data, "Default");
    ASSERT_FALSE(chromium_name.empty());
    // Listed once with all builds in place, so a profile given to the wrong build or listed twice
    // would show.
    auto const found = list_all_source_profiles_impl({}, test::folders_in(home), table);
    for (auto const& layout : kLayouts) {
        SCOPED_TRACE(layout.folder);
        auto const data = home / layout.folder;
        // Chromium's profile has a fixed folder name. Firefox puts a random part in front of the
        // name, so its folder is found by the ending.
        auto const profile = layout.chromium ? data / "Default" : test::firefox_profile(data, ".Work");
        auto const rows = test::with_path(found, profile);
        ASSERT_EQ(rows.size(), 1u);
        auto const& row = rows.front();
        EXPECT_EQ(row.name, layout.label + " - " + (layout.chromium ? chromium_name : "Work"));
        EXPECT_EQ(json_value(row.browser), layout.key);
        EXPECT_EQ(row.build, layout.build);
        EXPECT_TRUE(row.browser_installed) << row.start_problem.value_or("");

        // New for each row, so that starts of earlier rows have no influence on this one.
        LaunchCooldowns cooldowns;
        auto const started = spawn_browser(table, cooldowns, row.path, layout.key);
        ASSERT_TRUE(started) << started.error();
        // Chromium is given the data folder and the profile's name in it as two arguments, Firefox
        // the profile's full path.
        Args browser_args = layout.chromium ? Args { "--user-data-dir=" + data.string(),
            "--profile-directory=Default", "--no-first-run", "--no-default-browser-check" }
                                            : Args { "-profile", profile.string(), "-no-remote" };
        Args expected = browser_args;
        if (layout.build == BrowserBuild::Flatpak) {
            // The app's own folder needs no access given.
            expected = { "run", layout.app };
            // The browser's own arguments stay the same and follow "run" and the app id, as in:
            // run org.chromium.Chromium --user-data-dir=...
            expected.insert(expected.end(), browser_args.begin(), browser_args.end());
        }
        auto const none = std::vector<Args> {};
        auto const once = std::vector<Args> { expected };
        // The same recorder serves many rows and is still expected to show a single start, so
        // starts() has to give only what came since it was last asked. All three are asked in each
        // round for that reason, and the two not concerned must have none.
        EXPECT_EQ(native.starts(), layout.build == BrowserBuild::Native ? once : none);
        EXPECT_EQ(flatpak.starts(), layout.build == BrowserBuild::Flatpak ? once : none);
        EXPECT_EQ(snap.starts(), layout.build == BrowserBuild::Snap ? once : none);
    }
    // The checks above look only at expected paths; the total catches profiles listed beyond them.
    EXPECT_EQ(found.size(), std::size(kLayouts)) << "each copied profile once, nothing else";
}

TEST_F(RealBrowserLayouts, AFlatpaksOwnProfileStartsThroughFlatpakRunOnItsOwnData)
{
    // A user with chromium's Flatpak app: its data folder, the app in the user's installation, and a
    // `flatpak` on PATH that notes its arguments and runs what `flatpak run` runs inside the sandbox.
    test::TempDir root;
    auto const home = root.mkdir("home");
    auto const data = home / ".var/app/org.chromium.Chromium/config/chromium";
    // A copy again, because Chromium will really run on this data and change it.
    copy_into(s_chromium_data, data);
    // Empty folders are enough for the app to count as installed in the user's own installation.
    root.mkdir("home/.local/share/flatpak/app/org.chromium.Chromium/current/active");
    auto const log = home / "flatpak.log";
    // The script writes its arguments to the log, one a line, replacing what was there. It accepts
    // only "run", drops that word, a --filesystem option if one follows, and the app id, and hands
    // the rest to Chromium: "run org.chromium.Chromium --user-data-dir=X" becomes "chromium
    // --user-data-dir=X". With exec the browser takes over the script's process.
    root.write("bin/flatpak",
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log.string()
            + "'\n[ \"$1\" = run ] || exit 2\nshift\ncase \"$1\" in --filesystem=*) shift ;; esac\nshift\n"
              "exec /usr/bin/chromium \"$@\"\n");
    // Mode 0755, set before the tree changes hands: without the execute bit the script could not
    // be started.
    fs::permissions(root.path() / "bin/flatpak",
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    // Chromium runs as the unprivileged user and must be able to write the data folder, and the
    // script its log.
    test::give_to_unprivileged(root.path().string());
    auto env = test::browser_env(home, s_xvfb->name());
    // The folder with the script comes first in PATH, so it is found ahead of a real flatpak on
    // the machine.
    for (auto& variable : env) {
        if (variable.starts_with("PATH="))
            variable = "PATH=" + (root.path() / "bin").string() + ":/usr/bin:/bin";
    }

    auto const profile = data / "Default";
    auto const launched = test::invoke_as_user("launch_source_profile",
        nlohmann::json { { "path", profile.string() }, { "browser", "chromium" } }.dump(), env);
    // The test did not start Chromium itself, so the running browser is looked up by its data
    // folder.
    test::LockHoldingChromium browser(data, "Default");
    ASSERT_TRUE(launched.closed);
    EXPECT_EQ(launched.status, 0) << launched.err;
    ASSERT_TRUE(browser.started) << "no chromium runs on " << data << "\n" << test::read_file(log);
    // Through the command a --class argument follows the ones spawn_browser gave in the test
    // above; it is worked out from the profile's path, so the expected value is computed the same
    // way. The exact comparison also shows that no --filesystem option was passed.
    EXPECT_EQ(test::read_file(log),
        "run\norg.chromium.Chromium\n--user-data-dir=" + data.string()
            + "\n--profile-directory=Default\n--no-first-run\n--no-default-browser-check\n--class="
            + profile_window_class_of(profile, home / ".local/share/pellora/profiles") + "\n");
    // Ended before the checks below, so that the files they look at are no longer being written.
    EXPECT_TRUE(test::terminate_and_wait(static_cast<pid_t>(*browser.pid), false));
    // Once the process is gone its number may go to another one, so it must not be used again.
    browser.pid.reset();
    // It opened the profile where it lies, under the name it had, and made no new one inside it.
    EXPECT_EQ(test::shown_name(data, "Default"), test::shown_name(s_chromium_data, "Default"));
    // Both would appear if the profile's folder had been taken for a data folder: Chromium would
    // then set up its own state file and a first profile inside it.
    EXPECT_FALSE(fs::exists(profile / "Local State"));
    EXPECT_FALSE(fs::exists(profile / "Default"));
}

} // namespace
} // namespace pellora::discovery_test
