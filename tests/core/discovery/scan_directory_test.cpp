#include "core/discovery/scan_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/core/discovery/fake_browser_home.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {

using enum NativeBrowser;
using test::sorted_by_path;

// Each test gets a new fixture, so the sources folder starts out empty. root must stay declared
// above folder, whose initialiser creates a directory inside it.
struct ScanDirectory : ::testing::Test {
    test::TempDir root;
    std::string folder = root.mkdir("sources").string();

    std::string sub(std::string const& name) const { return folder + "/" + name; }
    // Path and description are both built from dir, so they keep outer spaces that the displayed
    // name loses. The source is folder itself, which fits only scans that pass folder as the label
    // too.
    DetectedProfile profile(NativeBrowser browser, std::string const& name, std::string const& dir,
        std::string const& kind = "Profile at ") const
    {
        return { browser, name, sub(dir), kind + sub(dir), folder };
    }
};

TEST_F(ScanDirectory, TellsTheKindsOfSubfolderApart)
{
    root.write("sources/chrome-like/Preferences");
    root.write("sources/nested/Default/Web Data");
    root.write("sources/fox/prefs.js");
    root.write("sources/both/prefs.js");
    root.write("sources/both/Web Data");
    root.write("sources/brave/.profile-meta.json", R"({"browser": "brave"})");
    root.write("sources/zen/.profile-meta.json", R"({"browser": "netscape", "browserEngine": "firefox"})");
    root.write("sources/engine/.profile-meta.json", R"({"browser": null, "browserEngine": "camoufox"})");
    root.write("sources/broken/.profile-meta.json", R"({"browser": "brave")");
    root.write("sources/named/.profile-meta.json", R"({"browserEngine": "orvik"})");
    root.write("sources/named/.profile-name", "  Work \xE2\x80\x83\n");
    root.write("sources/blank/.profile-meta.json", "[]");
    root.write("sources/blank/.profile-name", " \t\n");
    root.write("sources/ unreadable name /.profile-meta.json", R"({"browser": "Chrome"})");
    root.mkdir("sources/ unreadable name /.profile-name");
    root.write("sources/.hidden/Preferences");
    root.write("sources/plain/notes.txt");
    root.write("sources/a-file", "Preferences");
    root.symlink(root / "sources/fox", "sources/fox-link");

    auto found = scan_directory(folder, folder);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(sorted_by_path(*found),
        (std::vector<DetectedProfile> {
            profile(Unknown, "unreadable name", " unreadable name "),
            profile(Chrome, "", "blank"),
            profile(Chrome, "both", "both"),
            profile(Brave, "brave", "brave"),
            profile(Chrome, "broken", "broken"),
            profile(Chrome, "chrome-like", "chrome-like"),
            profile(Firefox, "engine", "engine"),
            profile(Firefox, "fox", "fox", "Firefox profile at "),
            profile(Firefox, "fox-link", "fox-link", "Firefox profile at "),
            profile(Chrome, "Work", "named"),
            profile(Chrome, "nested", "nested"),
            profile(Unknown, "zen", "zen"),
        }));
}

TEST_F(ScanDirectory, TheFolderGuessNamesTheFamily)
{
    auto const brave = root.mkdir("BraveSoftware/Brave-Browser").string();
    root.write("BraveSoftware/Brave-Browser/p/Preferences");
    root.write("BraveSoftware/Brave-Browser/q/.profile-meta.json", R"({"browser": "netscape"})");
    root.write("BraveSoftware/Brave-Browser/r/.profile-meta.json", "{");
    auto found = scan_directory(brave, "label");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 3u);
    for (auto const& profile : *found) {
        EXPECT_EQ(profile.browser, Brave) << profile.path;
        EXPECT_EQ(profile.source, "label");
    }
}

TEST_F(ScanDirectory, ReportsTheFolderItselfLast)
{
    struct Case {
        char const* name;
        std::vector<std::string> files;
        // The browser expected for the folder's own row, or nullopt when the scan must return no
        // rows.
        std::optional<NativeBrowser> itself;
    };
    // The rules differ from those for subfolders: Web Data alone does not count, and prefs.js
    // beside Preferences makes the folder Firefox instead of Chrome.
    Case const cases[] = {
        { "default profile", { "Default/Preferences" }, Unknown },
        { "preferences", { "Preferences" }, Unknown },
        { "web data only", { "Web Data" }, std::nullopt },
        { "prefs.js beside preferences", { "Preferences", "prefs.js" }, Firefox },
        { "prefs.js", { "prefs.js" }, Firefox },
        { "metadata", { ".profile-meta.json" }, Unknown },
        { "nothing", { "notes.txt" }, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory per case keeps the markers of one case from leaking into the next.
        test::TempDir dir;
        for (auto const& file : c.files)
            dir.write("user data/" + file);
        // The trailing slash must survive in path, description and source, yet the name still has
        // to come out as user data and not as an empty last component.
        auto const text = (dir / "user data").string() + "/";
        auto found = scan_directory(text, text);
        ASSERT_TRUE(found);
        if (!c.itself) {
            EXPECT_TRUE(found->empty());
            continue;
        }
        ASSERT_FALSE(found->empty());
        // Only the last row is compared, because a subfolder such as Default may have a row before
        // it. The description stays Profile at even when the browser is Firefox.
        EXPECT_EQ(
            found->back(), (DetectedProfile { *c.itself, "user data", text, "Profile at " + text, text }));
    }
}

TEST_F(ScanDirectory, AUserDataFolderListsOnlyItsProfilesUnderTheNamesTheBrowserShows)
{
    // The layout a Chrome-style browser leaves in a folder given to it with --user-data-dir.
    test::make_chrome_data_dir(root, "chromium-work");
    root.write("chromium-work/Local State", R"({"profile": {"info_cache": {
        "Default": {"name": "Person 1"}, "Profile 1": {"name": ""}, "Work Folder": {"name": "Work"},
        "Gone": {"name": "Deleted"}, "Guest Profile": {"name": "Guest"}}}})");
    root.write("chromium-work/Work Folder/History");
    root.write("chromium-work/Crashpad/Preferences");
    root.write("chromium-work/Preferences");
    auto const ud = (root / "chromium-work").string();
    auto const row = [&](NativeBrowser browser, std::string const& name, std::string const& dir) {
        return DetectedProfile { browser, name, ud + "/" + dir, "Profile at " + ud + "/" + dir, ud };
    };
    struct Case {
        char const* name;
        std::vector<NativeBrowser> installed;
        NativeBrowser family;
    };
    Case const cases[] = {
        { "nothing installed: the guess, unknown read as chrome", {}, Chrome },
        { "the first installed Chrome-style browser", { Chromium, Brave }, Chromium },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = scan_directory(ud, ud, { c.installed, {} });
        ASSERT_TRUE(found);
        EXPECT_EQ(sorted_by_path(*found),
            (std::vector<DetectedProfile> {
                row(c.family, "Person 1", "Default"),
                row(c.family, "Profile 1", "Profile 1"),
                row(c.family, "Work", "Work Folder"),
            }));
    }

    // A folder whose path names a browser is that browser's, installed or not: its data is never opened
    // with another one. So is a folder inside one of the browsers' own data folders, whatever its path.
    test::make_chrome_data_dir(root, ".config/google-chrome");
    test::make_chrome_data_dir(root, "sync/work");
    auto const chrome = (root / ".config/google-chrome").string();
    auto const work = (root / "sync/work").string();
    std::vector<platform::ChromeDataDir> const own { { "brave", root / "sync" } };
    struct Told {
        char const* name;
        std::string folder;
        FamilyClues clues;
        NativeBrowser family;
    };
    Told const told[] = {
        { "path names an installed browser", chrome, { { Chromium, Chrome }, {} }, Chrome },
        { "path names a browser that is not installed", chrome, { { Brave }, {} }, Chrome },
        { "inside a browser's data folder", work, { { Chromium }, own }, Brave },
        { "nothing tells", work, { { Chromium }, {} }, Chromium },
    };
    for (auto const& c : told) {
        SCOPED_TRACE(c.name);
        auto found = scan_directory(c.folder, c.folder, c.clues);
        ASSERT_TRUE(found);
        ASSERT_EQ(found->size(), 2u);
        EXPECT_EQ(found->front().browser, c.family);
    }
}

TEST_F(ScanDirectory, AFirefoxFolderNamesItsProfilesAndHidesTheBrowsersOwnFolders)
{
    root.write("sources/profiles.ini",
        "[Profile1]\nName=Work\nIsRelative=1\nPath=w.Work\n\n[Profile0]\nName=\nPath=d.default\n");
    root.write("sources/w.Work/prefs.js");
    root.write("sources/d.default/prefs.js");
    root.write("sources/x.unlisted/prefs.js");
    for (auto const* own : { "Crash Reports", "Pending Pings", "Profile Groups" })
        root.write(std::string("sources/") + own + "/prefs.js");
    auto found = scan_directory(folder, folder, { { Chromium }, {} });
    ASSERT_TRUE(found);
    auto const fox = [&](std::string const& name, std::string const& dir) {
        return profile(Firefox, name, dir, "Firefox profile at ");
    };
    EXPECT_EQ(sorted_by_path(*found),
        (std::vector<DetectedProfile> {
            fox("d.default", "d.default"), fox("Work", "w.Work"), fox("x.unlisted", "x.unlisted") }));
}

// A plain file and a missing path give the same message, built from the path and not from the
// label. An empty folder is a success with no rows.
TEST_F(ScanDirectory, FailsOnlyForWhatIsNotAFolder)
{
    auto const file = root.write("file.txt").string();
    auto result = scan_directory(file, file);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not a directory: " + file);
    result = scan_directory(folder + "/missing", "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Not a directory: " + folder + "/missing");
    EXPECT_EQ(scan_directory(folder, folder).value(), std::vector<DetectedProfile> {});
}

TEST_F(ScanDirectory, UnreadableFoldersAndFilesFallBack)
{
    root.write("sources/Preferences");
    root.write("sources/locked/.profile-meta.json", R"({"browser": "brave"})");
    root.write("sources/locked/.profile-name", "Locked");
    // File modes do not stop root from reading, so the scan has to run as an unprivileged user for
    // the chmod calls to matter.
    test::give_to_unprivileged(root.path().string());
    chmod((root / "sources/locked/.profile-meta.json").c_str(), 0);
    chmod((root / "sources/locked/.profile-name").c_str(), 0);
    auto scan = [&] {
        auto found = scan_directory(folder, folder);
        // Rows or error end up in one string, so a failed scan shows its message in the
        // comparison.
        std::string out = found ? "" : found.error();
        for (auto const& profile : found.value_or(std::vector<DetectedProfile> {}))
            out += std::string(json_value(profile.browser)) + ":" + profile.name + ";";
        return out;
    };
    // The locked metadata still marks a profile, but its contents are lost: Chrome replaces brave
    // and the folder's name replaces Locked.
    EXPECT_EQ(test::run_unprivileged(scan), "chrome:locked;unknown:sources;");
    // Search permission without read permission: the folder cannot be listed, its markers still count.
    chmod(folder.c_str(), 0111);
    // The locked row disappears because subfolders are found by listing, whereas Preferences can
    // be looked up by its known path.
    EXPECT_EQ(test::run_unprivileged(scan), "unknown:sources;");
}

TEST(BrowserFromIdentifier, ExactIdentifiersOnly)
{
    EXPECT_EQ(browser_from_identifier("fingerprint-chromium"), Chrome);
    EXPECT_EQ(browser_from_identifier("sedrin"), Firefox);
    EXPECT_EQ(browser_from_identifier("opera"), Opera);
    // Every launchable browser's key names its family, so a library profile made for it says so.
    EXPECT_EQ(browser_from_identifier("zen"), Zen);
    EXPECT_EQ(browser_from_identifier("firefox-dev"), FirefoxDev);
    EXPECT_EQ(browser_from_identifier("chrome-beta"), ChromeBeta);
    EXPECT_EQ(browser_from_identifier("librewolf"), LibreWolf);
    EXPECT_EQ(browser_from_identifier("netscape"), std::nullopt);
    EXPECT_EQ(browser_from_identifier("Chrome"), std::nullopt);
}

} // namespace pellora::discovery_test
