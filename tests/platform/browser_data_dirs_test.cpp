// Both systems' data-folder tables, checked by what must hold of every row (each folder lies where its
// build keeps its data, once), and the places that differ from what a guess would give.
#include "platform/browser_data_dirs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace pellora::platform {
namespace {

namespace fs = std::filesystem;

// Only the home is set. The three other fields stay unset, so the tables have to fall back on
// their default places below /home/ann.
FolderEnvironment const kAnn { "/home/ann", std::nullopt, std::nullopt, std::nullopt };

// The part that rows of the Chrome-style and the Firefox-family tables share, so one loop can hold
// both to the same rules.
struct Folder {
    std::string family;
    fs::path folder;
    BrowserBuild build;
};

// Copies the rows of both tables into one list, the Chrome-style ones first. Nothing is dropped or
// merged, so a folder named twice, even once in each table, still reaches the check for
// duplicates.
std::vector<Folder> every_folder(std::vector<ChromeDataDir> const& chrome, FirefoxFamilyDirs const& firefox)
{
    std::vector<Folder> all;
    for (auto const& dir : chrome)
        all.push_back({ dir.family, dir.folder, dir.build });
    for (auto const& dir : firefox)
        all.push_back({ dir.family, dir.folder, dir.build });
    return all;
}

// Gives null for a key the table does not hold. The pointer leads into the table passed in, so
// that table must outlive it.
BrowserRow const* row_of(BrowserTable const& table, std::string const& key)
{
    auto row = std::find_if(table.begin(), table.end(), [&](auto const& r) { return r.key == key; });
    return row == table.end() ? nullptr : &*row;
}

TEST(BrowserDataDirs, EachFolderIsWhereItsBuildKeepsItsDataOnce)
{
    // Read only for the app ids and snap names of the sandboxed builds, so the home is the only
    // root it needs.
    auto const table = browser_table_linux({ .home = kAnn.home });
    struct System {
        char const* name;
        std::vector<Folder> folders;
        // Native folders must lie below this. On Linux it is the home itself, because some lie in
        // the config folder and others, such as .mozilla, directly in the home.
        fs::path native_root;
    };
    System const systems[] = {
        { "linux", every_folder(chrome_data_dirs_linux(kAnn), firefox_family_dirs_linux(kAnn)), "/home/ann" },
        { "macos", every_folder(chrome_data_dirs_macos(kAnn), firefox_family_dirs_macos(kAnn)),
            "/home/ann/Library/Application Support" },
    };
    for (auto const& system : systems) {
        SCOPED_TRACE(system.name);
        // One set for each system, filled across both engines' tables.
        std::set<fs::path> seen;
        for (auto const& [family, folder, build] : system.folders) {
            SCOPED_TRACE(folder.string());
            EXPECT_TRUE(folder.is_absolute());
            EXPECT_EQ(folder, folder.lexically_normal());
            EXPECT_TRUE(seen.insert(folder).second) << "listed twice";
            // A folder outside the home gives a path that begins with "..", which then fails the
            // prefix checks of both sandboxed builds.
            auto const relative = folder.lexically_relative("/home/ann").string();
            switch (build) {
            case BrowserBuild::Native:
                // The relative path climbs with ".." when the folder is not below the root:
                // /home/ann/.config/x seen from the macOS root is ../../.config/x.
                EXPECT_FALSE(folder.lexically_relative(system.native_root).string().starts_with(".."));
                break;
            case BrowserBuild::Flatpak: {
                // ~/.var/app/<an app id of that browser>/...
                ASSERT_TRUE(relative.starts_with(".var/app/"));
                // The elements are ".var", "app" and then the id, so two steps from the start
                // reach it. The prefix check above makes sure both steps exist.
                auto const id = std::next(fs::path(relative).begin(), 2)->string();
                auto const* row = row_of(table, family);
                ASSERT_TRUE(row);
                EXPECT_TRUE(std::any_of(row->flatpaks.begin(), row->flatpaks.end(),
                    [&](auto const& app) { return app.app_id == id; }))
                    << id << " is not an app of " << family;
                break;
            }
            case BrowserBuild::Snap: {
                ASSERT_TRUE(relative.starts_with("snap/"));
                auto const* row = row_of(table, family);
                // Has to stop the test when it fails, since the next line reads through both the
                // row and its snap.
                ASSERT_TRUE(row && row->snap);
                // The element after "snap" is the snap's name.
                EXPECT_EQ(std::next(fs::path(relative).begin())->string(), row->snap->name);
                break;
            }
            }
        }
        EXPECT_TRUE(std::string_view(system.name) == "linux"
            || std::all_of(system.folders.begin(), system.folders.end(),
                [](auto const& f) { return f.build == BrowserBuild::Native; }))
            << "macOS has no Flatpak or Snap";
    }
}

TEST(BrowserDataDirs, TheConfigFolderMovesWithXdgAndNothingIsThereWithoutAHome)
{
    auto env = kAnn;
    env.xdg_config_home = "/cfg";
    // Looks at the first row only, so this also fixes Google Chrome, and Firefox below, at the
    // head of their tables.
    EXPECT_EQ(chrome_data_dirs_linux(env).front().folder, "/cfg/google-chrome");
    EXPECT_EQ(firefox_family_dirs_linux(env).front().folder, "/cfg/mozilla/firefox");
    // Folders of the home itself and of the sandboxes stay where they are.
    auto const dirs = firefox_family_dirs_linux(env);
    EXPECT_TRUE(std::any_of(
        dirs.begin(), dirs.end(), [](auto const& d) { return d.folder == "/home/ann/.mozilla/firefox"; }));
    // The XDG variable must change nothing on macOS, so the whole tables are compared.
    EXPECT_EQ(chrome_data_dirs_macos(env), chrome_data_dirs_macos(kAnn));

    // Without a home the tables must be empty, not filled with relative paths.
    FolderEnvironment const nobody {};
    EXPECT_TRUE(chrome_data_dirs_macos(nobody).empty());
    EXPECT_TRUE(chrome_data_dirs_linux(nobody).empty());
    EXPECT_TRUE(firefox_family_dirs_linux(nobody).empty());
    EXPECT_TRUE(firefox_family_dirs_macos(nobody).empty());
}

TEST(BrowserDataDirs, MacosKeepsZenInItsOwnFolderAndTheDeveloperEditionInFirefoxs)
{
    std::string const support = "/home/ann/Library/Application Support/";
    auto const firefox = firefox_family_dirs_macos(kAnn);
    // Collects each folder of a family rather than the first, so comparing with a list of one also
    // proves there is no second.
    auto folder_of = [&](std::string const& family) {
        std::vector<fs::path> folders;
        for (auto const& dir : firefox) {
            if (dir.family == family)
                folders.push_back(dir.folder);
        }
        return folders;
    };
    // Zen's profiles.ini is in "zen" itself; its profiles are in zen/Profiles, named relative to it.
    EXPECT_EQ(folder_of("zen"), std::vector<fs::path> { support + "zen" });
    EXPECT_EQ(folder_of("firefox"), std::vector<fs::path> { support + "Firefox" });
    EXPECT_TRUE(folder_of("firefox-dev").empty()) << "the developer edition lists its profile in Firefox's";
    auto const chrome = chrome_data_dirs_macos(kAnn);
    auto const opera
        = std::find_if(chrome.begin(), chrome.end(), [](auto const& d) { return d.family == "opera"; });
    ASSERT_NE(opera, chrome.end());
    EXPECT_EQ(opera->folder, support + "com.operasoftware.Opera");
}

} // namespace
} // namespace pellora::platform
