/*
 * Builds browser data folders in a temporary home and checks which Chrome-style profiles are
 * detected in them, and under which names, paths and sources. The fixture turns an AppFolders
 * value into a list of data folders and passes that list to the detection, so a test changes the
 * outcome by writing files or by replacing the folders first. For the macOS layout the list is
 * built from the platform's table, which lets those tests run on another system. Results come
 * grouped by data folder in list order; where the order inside a group is not fixed, the tests
 * sort by path or compare that part separately.
 */
#include "core/discovery/chrome_profiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/browser_data_dirs.h"
#include "tests/core/discovery/fake_browser_home.h"
#include "tests/support/core_app.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {

using test::names_of;
using test::sorted_by_path;

struct ChromeStyle : ::testing::Test {
    test::TempDir home;
    // Built from home, so it must be declared after it. It is not const because a test replaces it
    // to try another configuration folder.
    AppFolders folders = test::folders_in(home.path());

    [[nodiscard]] std::vector<DetectedProfile> detect() const
    {
        // The list is worked out anew at each call, so replacing folders in a test takes effect
        // here.
        return detect_chrome_style_profiles(get_chrome_dirs(folders));
    }
};

TEST_F(ChromeStyle, FindsDefaultAndNumberedProfilesWithAMarker)
{
    test::make_chrome_data_dir(home, ".config/google-chrome");
    // The Preferences file alone makes this folder count as a profile; Edge has no Local State
    // here.
    home.write(".config/microsoft-edge/Profile 3/Preferences");
    auto const found = detect();
    ASSERT_EQ(found.size(), 3u);
    // The two Chrome profiles are sorted before comparing, since their order within the data
    // folder is not relied on. Edge's data folder comes later in the list, so its profile is the
    // third.
    std::vector<DetectedProfile> chrome(found.begin(), found.begin() + 2);
    auto const data = (home / ".config/google-chrome/").string();
    EXPECT_EQ(sorted_by_path(chrome),
        (std::vector<DetectedProfile> {
            { NativeBrowser::Chrome, "Chrome - Default", data + "Default",
                "Chrome profile at " + data + "Default", "Chrome (Default)" },
            { NativeBrowser::Chrome, "Chrome - Profile 1", data + "Profile 1",
                "Chrome profile at " + data + "Profile 1", "Chrome (Default)" },
        }));
    auto const edge = (home / ".config/microsoft-edge/Profile 3").string();
    EXPECT_EQ(found[2],
        (DetectedProfile {
            NativeBrowser::Edge, "Edge - Profile 3", edge, "Edge profile at " + edge, "Edge (Default)" }));
}

TEST_F(ChromeStyle, NamesEachProfileAsTheBrowserShowsIt)
{
    test::make_chrome_data_dir(home, ".config/chromium");
    // Default and Custom take the names given here, and Profile 1 falls back to its folder name
    // because its name is empty. Gone and Guest Profile have no folder in this home and so give no
    // row.
    home.write(".config/chromium/Local State",
        R"({"profile": {"info_cache": {"Default": {"name": "Person 1"}, "Profile 1": {"name": ""},)"
        R"("Custom": {"name": "Person 2"}, "Gone": {"name": "x"}, "Guest Profile": {"name": "Guest"}}}})");
    // A folder made with --profile-directory=Custom counts because Local State lists it, markers or not.
    home.mkdir(".config/chromium/Custom");
    // A Local State that cannot be parsed does not hide the profile: Vivaldi's is still found and
    // named by its folder.
    home.write(".config/vivaldi/Local State", "{ not json");
    home.write(".config/vivaldi/Default/Preferences");
    // Sorted by path and not by name: Custom comes before Default, so Person 2 stands before
    // Person 1.
    EXPECT_EQ(names_of(sorted_by_path(detect())),
        (std::vector<std::string> {
            "Chromium - Person 2", "Chromium - Person 1", "Chromium - Profile 1", "Vivaldi - Default" }));
}

TEST_F(ChromeStyle, FollowsXdgConfigHomeAndLinks)
{
    // The fourth value is the configuration folder, the part that XDG_CONFIG_HOME sets; the data
    // folders are then looked for in cfg and not in .config.
    folders = app_folders({ home.path(), {}, {}, home / "cfg" });
    home.write("elsewhere/real/Preferences");
    home.symlink(home / "elsewhere/real", "cfg/chromium/Profile 7");
    home.write(".config/chromium/Default/Preferences"); // not looked at while XDG_CONFIG_HOME is set
    auto const found = detect();
    // The profile is named after the link, Profile 7, and not after the folder it points to.
    EXPECT_EQ(names_of(found), std::vector<std::string> { "Chromium - Profile 7" });
}

TEST_F(ChromeStyle, MacosTableFindsArcAndTheOthersInTableOrder)
{
    auto const support = std::string("Library/Application Support/");
    // Written in another order than the table's, so the result cannot match merely because it
    // follows the order of creation.
    home.write(support + "com.operasoftware.Opera/Default/Web Data");
    home.write(support + "Arc/User Data/Profile 2/Preferences");
    home.write(support + "Vivaldi/Profile 1/Preferences");
    test::make_chrome_data_dir(home, support + "Google/Chrome");
    ChromeDirs dirs;
    // Each family in the table must be a name that native_browser_from_json_value knows, since its
    // answer is used without a check.
    for (auto const& row : platform::chrome_data_dirs_macos({ home.path(), {}, {}, {} }))
        dirs.push_back({ *native_browser_from_json_value(row.family), row.folder });
    auto const found = detect_chrome_style_profiles(dirs);
    ASSERT_EQ(found.size(), 5u);
    // The first two results are Chrome's own, whose order is not checked here. The rest must come
    // in the order of the table: Arc, Vivaldi, Opera.
    EXPECT_EQ(names_of({ found.begin() + 2, found.end() }),
        (std::vector<std::string> { "Arc - Profile 2", "Vivaldi - Profile 1", "Opera - Default" }));
    EXPECT_EQ(found[2].source, "Arc (Default)");
    EXPECT_EQ(found[2].browser, NativeBrowser::Arc);
}

TEST_F(ChromeStyle, NothingInstalledOrUnreadableGivesNothing)
{
    EXPECT_TRUE(detect().empty());
    // The folders to look in are listed whether or not they exist; it is the detection that passes
    // over missing ones.
    EXPECT_EQ(get_chrome_dirs(folders).size(), folders.chrome_data.size());

    test::make_chrome_data_dir(home, ".config/google-chrome");
    home.write(".config/vivaldi/Default/Preferences");
    test::give_to_unprivileged(home.path().string());
    // Mode 0 does not stop root from reading, so the detection below runs as the unprivileged
    // user, who owns the folder but may not open it.
    chmod((home / ".config/google-chrome").c_str(), 0);
    auto const names = test::run_unprivileged([&] {
        // The names are joined into one string to be handed back from run_unprivileged. Vivaldi's
        // must be in it: one unreadable data folder does not end the search.
        std::string joined;
        for (auto const& name : names_of(detect()))
            joined += name + ";";
        return joined;
    });
    EXPECT_EQ(names, "Vivaldi - Default;");
}

} // namespace pellora::discovery_test

namespace pellora::discovery_test {

// The same tree is built in Opera's Linux and macOS folders, and both must give the same four
// rows. The data folder counts as a profile itself, next to the folders in _side_profiles.
TEST_F(ChromeStyle, OperasMainProfileIsItsDataFolderAndItsSideProfilesAreNamedByTheirSettings)
{
    ChromeDirs macos;
    for (auto const& row : platform::chrome_data_dirs_macos({ home.path(), {}, {}, {} }))
        macos.push_back({ *native_browser_from_json_value(row.family), row.folder });
    struct System {
        char const* name;
        std::string folder; // Opera's data folder below the home
        ChromeDirs dirs;
    };
    System const systems[] = {
        { "linux", ".config/opera", get_chrome_dirs(folders) },
        { "macos", "Library/Application Support/com.operasoftware.Opera", macos },
    };
    for (auto const& system : systems) {
        SCOPED_TRACE(system.name);
        auto const in = [&](std::string const& relative) { return system.folder + "/" + relative; };
        home.write(in("Local State"), "{}");
        home.write(in("Preferences"), "{}");
        home.write(in("_side_profiles/3130_A/Preferences"), "{}");
        // The settings inside the profile's folder give the name Work; without them this one would
        // be called 3130_A.
        home.write(
            in("_side_profiles/3130_A/3130_A_sideprofile.json"), R"({"name": "Work", "features": []})");
        // Settings beside the folder, with its profile in a "Default" of its own.
        home.write(in("_side_profiles/3130_B/Default/Preferences"), "{}");
        home.write(in("_side_profiles/3130_B_sideprofile.json"), R"({"name": "Travel"})");
        // No settings: named by its folder.
        home.write(in("_side_profiles/3130_C/Preferences"), "{}");
        // One Opera wipes when it quits, and a folder that holds no profile.
        home.write(in("_side_profiles/3130_D/Preferences"), "{}");
        // The clear-on-exit feature is what keeps this one out of the result, although it has both
        // a Preferences file and a name.
        home.write(in("_side_profiles/3130_D/3130_D_sideprofile.json"),
            R"({"name": "Private", "features": ["side-profile-clear-on-exit"]})");
        home.mkdir(in("_side_profiles/3130_E"));
        auto const found = detect_chrome_style_profiles(system.dirs);
        std::vector<std::pair<std::string, std::string>> rows;
        for (auto const& profile : found)
            rows.emplace_back(profile.name, profile.path);
        auto const opera = home / system.folder;
        auto const sides = opera / "_side_profiles";
        // Compared without sorting, so the order is part of the check: the main profile, then the
        // side profiles by folder. Travel's path is 3130_B itself, although its Preferences lie in
        // the Default folder inside.
        EXPECT_EQ(rows,
            (std::vector<std::pair<std::string, std::string>> { { "Opera - Default", opera.string() },
                { "Opera - Work", (sides / "3130_A").string() },
                { "Opera - Travel", (sides / "3130_B").string() },
                { "Opera - 3130_C", (sides / "3130_C").string() } }));
        for (auto const& profile : found) {
            EXPECT_EQ(profile.browser, NativeBrowser::Opera);
            EXPECT_EQ(profile.source, "Opera (Default)");
        }
    }
}

} // namespace pellora::discovery_test
