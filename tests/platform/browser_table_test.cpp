// Both systems' browser tables, checked by what must hold of any table rather than row by row, so a row
// added or changed on one system only is caught.
#include "platform/browser_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "core/discovery/native_browser.h"
#include "core/managed/spawn_browser.h"
#include "platform/browser_data_dirs.h"
#include "platform/current_os.h"

namespace pellora::platform {
namespace {

namespace fs = std::filesystem;

// Roots of a machine of the test's own, so that every place the Linux table looks can be told apart.
BrowserSearchRoots const kRoots { "/r", { "/p1", "/p2" }, "/h/.local/share", "/h" };

// One system's tables side by side, so that they can be checked against each other. The name also
// decides which system's rules a test applies.
struct SystemTables {
    char const* name;
    BrowserTable browsers;
    std::vector<ChromeDataDir> data_dirs;
    FirefoxFamilyDirs firefox_dirs;
    std::vector<ChromeExecutable> executables;
};

// Builds the tables of both systems whichever one runs the tests. Linux comes first and so serves
// as the reference the other is compared with. The home is "/h" here and in kRoots, so the folders
// of both kinds of table belong to the same user.
std::vector<SystemTables> systems()
{
    FolderEnvironment const env { "/h", std::nullopt, std::nullopt, std::nullopt };
    return { { "linux", browser_table_linux(kRoots), chrome_data_dirs_linux(env),
                 firefox_family_dirs_linux(env), chrome_executables_linux() },
        { "macos", browser_table_macos(), chrome_data_dirs_macos(env), firefox_family_dirs_macos(env),
            chrome_executables_macos() } };
}

// Keeps the table's order and its duplicates: comparing two results compares the order too, and a
// repeated key stays visible.
std::vector<std::string> keys_of(BrowserTable const& table)
{
    std::vector<std::string> keys;
    for (auto const& row : table)
        keys.push_back(row.key);
    return keys;
}

// Tells whether the table names at least one way to start the browser, be it a program, a Flatpak
// app or a snap. It does not look whether anything is installed.
bool startable(BrowserRow const& row)
{
    return !row.executables.empty() || !row.flatpaks.empty() || row.snap;
}

TEST(BrowserTable, BothSystemsListTheSameBrowsersOnceEachByTheirFamilysKey)
{
    // Kept in a variable because the reference below points into it.
    auto const all = systems();
    auto const& reference = all.front().browsers;
    for (auto const& system : all) {
        SCOPED_TRACE(system.name);
        auto const keys = keys_of(system.browsers);
        // A set drops repeats, so the sizes agree only when each key occurs once.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size())
            << "a key listed twice";
        EXPECT_EQ(keys, keys_of(reference)) << "the systems list other browsers, or in another order";
        for (std::size_t i = 0; i < system.browsers.size(); ++i) {
            auto const& row = system.browsers[i];
            SCOPED_TRACE(row.key);
            auto const family = native_browser_from_json_value(row.key);
            // Stops the test here because the family is read on the next line.
            ASSERT_TRUE(family) << "a key that names no browser family";
            EXPECT_NE(*family, NativeBrowser::Unknown);
            EXPECT_FALSE(row.name.empty());
            EXPECT_FALSE(row.icon_suffix.empty());
            // The window shows a browser the same way on every system.
            EXPECT_EQ(row.name, reference[i].name);
            EXPECT_EQ(row.icon_suffix, reference[i].icon_suffix);
        }
    }
    // Every family but "unknown" can be started somewhere.
    for (std::size_t i = 0; i < static_cast<std::size_t>(NativeBrowser::Unknown); ++i) {
        // The opposite direction of the loop above: there each key had to name a family, here each
        // family has to have a key. Counting up to Unknown relies on it being the last enumerator,
        // with the families numbered from 0 without a gap. The reference table is enough, as the
        // other system's keys were compared with it.
        auto const key = std::string(json_value(static_cast<NativeBrowser>(i)));
        auto const keys = keys_of(reference);
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << " cannot be started";
    }
}

TEST(BrowserTable, EveryBrowserIsStartedWithItsFamilysArguments)
{
    for (auto const& system : systems()) {
        SCOPED_TRACE(system.name);
        for (auto const& row : system.browsers) {
            SCOPED_TRACE(row.key);
            auto const family = native_browser_from_json_value(row.key);
            ASSERT_TRUE(family);
            EXPECT_EQ(launch_family(system.browsers, row.key), row.key) << "started as another browser";
            auto const arguments = browser_arguments(row.key, "/nowhere/profile");
            // The checks below read the first argument, which an empty list does not have.
            ASSERT_FALSE(arguments.empty());
            // Two booleans that differ mean exactly one is true: a family is of one style or the
            // other, never both or neither.
            EXPECT_NE(is_chrome_style(*family), is_firefox_family(*family));
            if (is_chrome_style(*family))
                EXPECT_EQ(arguments.front(), "--user-data-dir=/nowhere/profile");
            else
                EXPECT_EQ(arguments.front(), "-profile");
        }
    }
}

TEST(BrowserTable, EveryProgramIsLookedForWhereItsSystemInstallsProgramsInTheSearchOrder)
{
    for (auto const& system : systems()) {
        SCOPED_TRACE(system.name);
        // Wrapped in a string_view so that the characters are compared and not the pointers.
        bool const macos = std::string_view(system.name) == "macos";
        for (auto const& row : system.browsers) {
            SCOPED_TRACE(row.key);
            // Every browser can be started on macOS; on Linux Arc has no build.
            EXPECT_EQ(startable(row), macos || row.key != "arc");
            // /usr/bin, then PATH, then /opt, then /usr/local/bin: a place never comes back after a later
            // one.
            int last_place = 0;
            // Starts afresh for each browser, so two browsers may share a program but one browser
            // may not list it twice.
            std::set<fs::path> seen;
            for (auto const& executable : row.executables) {
                SCOPED_TRACE(executable.string());
                EXPECT_TRUE(executable.is_absolute());
                // A path with "." or a doubled slash would be a different text for the same file
                // and slip past the check for repeats.
                EXPECT_EQ(executable, executable.lexically_normal());
                EXPECT_TRUE(seen.insert(executable).second) << "looked at twice";
                auto const text = executable.string();
                if (macos) {
                    EXPECT_TRUE(text.starts_with("/Applications/")
                        && text.find(".app/Contents/MacOS/") != std::string::npos);
                    // The order of places below is that of the Linux search only.
                    continue;
                }
                auto const folder = executable.parent_path();
                // The place's rank in the search, 0 for an unknown one. Both PATH folders rank 2,
                // so their order between themselves is not checked. Programs under /r/opt may lie
                // in subfolders, hence the prefix, while the other places must hold the program
                // directly. Programs in /r/usr/bin, /p2 and /r/opt/x rank 1, 2, 3 and pass; one in
                // /p1 after /r/opt/x ranks 2 after 3 and fails.
                int const place = folder == "/r/usr/bin" ? 1
                    : folder == "/p1" || folder == "/p2" ? 2
                    : text.starts_with("/r/opt/")        ? 3
                    : folder == "/r/usr/local/bin"       ? 4
                                                         : 0;
                EXPECT_NE(place, 0) << "a place the search does not know";
                // Equal ranks are allowed, since a browser may have several program names in one
                // folder.
                EXPECT_GE(place, last_place);
                last_place = place;
            }
            if (macos) {
                EXPECT_TRUE(row.flatpaks.empty() && !row.snap);
                continue;
            }
            for (auto const& app : row.flatpaks) {
                SCOPED_TRACE(app.app_id);
                // An id such as org.chromium.Chromium has two dots, the fewest accepted.
                EXPECT_GE(std::count(app.app_id.begin(), app.app_id.end(), '.'), 2) << "not a Flatpak app id";
                // The lists are compared in order: the user's own installation has to come before
                // the system's.
                EXPECT_EQ(app.installed,
                    (std::vector<fs::path> { "/h/.local/share/flatpak/app/" + app.app_id + "/current/active",
                        "/r/var/lib/flatpak/app/" + app.app_id + "/current/active" }));
                EXPECT_EQ(app.own_folder, fs::path("/h/.var/app") / app.app_id);
            }
            // The flatpak program is listed exactly when there is an app to start with it.
            EXPECT_EQ(row.flatpak_programs.empty(), row.flatpaks.empty());
            if (!row.flatpak_programs.empty())
                EXPECT_EQ(row.flatpak_programs.front(), "/r/usr/bin/flatpak");
            if (row.snap) {
                EXPECT_EQ(row.snap->launcher, fs::path("/r/snap/bin") / row.snap->name);
                EXPECT_EQ(row.snap->own_folder, fs::path("/h/snap") / row.snap->name);
                EXPECT_EQ(row.snap->home, fs::path("/h"));
            }
        }
    }
}

TEST(BrowserTable, TheDataFoldersAndProgramNamesAreThoseOfItsBrowsers)
{
    for (auto const& system : systems()) {
        SCOPED_TRACE(system.name);
        // The first two sets are what the browser table calls for, the last two what the folder
        // tables hold. Sets are used because one family can have several folders, for its native,
        // Flatpak and Snap builds.
        std::set<std::string> chrome_style, firefox_family, with_data, firefox_with_data;
        for (auto const& row : system.browsers) {
            auto const family = native_browser_from_json_value(row.key);
            if (family && is_chrome_style(*family) && startable(row))
                chrome_style.insert(row.key);
            // The developer edition lists its profile in Firefox's folder.
            if (family && is_firefox_family(*family) && startable(row) && row.key != "firefox-dev")
                firefox_family.insert(row.key);
        }
        for (auto const& dir : system.data_dirs) {
            EXPECT_TRUE(dir.folder.is_absolute()) << dir.folder;
            with_data.insert(dir.family);
        }
        for (auto const& dir : system.firefox_dirs)
            firefox_with_data.insert(dir.family);
        // Every browser that can be started has its data folder, and no other family has one.
        EXPECT_EQ(with_data, chrome_style);
        EXPECT_EQ(firefox_with_data, firefox_family);
        for (auto const& program : system.executables) {
            // Checked one way only: a family with program names needs a data folder, but one with
            // a folder may go without program names.
            EXPECT_TRUE(with_data.contains(program.family)) << program.family;
            EXPECT_FALSE(program.names.empty()) << program.family;
        }
    }
}

TEST(BrowserTable, PathFoldersAreTheAbsoluteEntriesOnceInOrder)
{
    // The empty entry, "." and "bin" are dropped as not absolute, and the second /usr/bin as a
    // repeat. /opt/x/ keeps its final slash, which counts when paths are compared.
    EXPECT_EQ(path_folders("/usr/bin::.:bin:/opt/x/:/usr/bin:/snap/bin"),
        (std::vector<fs::path> { "/usr/bin", "/opt/x/", "/snap/bin" }));
    EXPECT_TRUE(path_folders("").empty());
}

TEST(BrowserTable, TheBuildPicksItsSystemsTableOverThisProcesssRoots)
{
    // Both sides are worked out in this process, so the result does not depend on what the machine
    // has installed.
    EXPECT_EQ(browser_table(),
        kCurrentOs == Os::MacOs ? browser_table_macos() : browser_table_linux(current_search_roots()));
}

} // namespace
} // namespace pellora::platform
