/*
 * Checks how Firefox-style profiles.ini files become detected profiles, one layer at a time. Text
 * is first parsed into entries, then one folder's entries are turned into profiles, and last the
 * folders of the whole browser family are read together. The fixture supplies an empty home and
 * the family's folder paths below it; tests make the folders and files before they call the
 * detection. Results are compared in order where the order of the file matters, and looked up by
 * path where many folders are read at once.
 */
#include "core/discovery/firefox_profiles.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "platform/browser_data_dirs.h"
#include "tests/core/discovery/fake_browser_home.h"
#include "tests/support/core_app.h"

namespace pellora::discovery_test {

using test::names_of;

// The usual file: a [General] section, two profiles out of numeric order, and an [Install...] section
// after the last profile; Windows line ends and indented keys.
constexpr char kProfilesIni[] = "[General]\r\n"
                                "StartWithLastProfile=1\r\n"
                                "Version=2\r\n"
                                "\r\n"
                                "[Profile1]\r\n"
                                "Name=dev-edition-default\r\n"
                                "IsRelative=1\r\n"
                                "Path=Profiles/b.dev\r\n"
                                "\r\n"
                                "[Profile0]\r\n"
                                "  Name=default-release\r\n"
                                "\tIsRelative=1\r\n"
                                "Path=Profiles/a.default-release\r\n"
                                "Default=1\r\n"
                                "\r\n"
                                "[Install4F96D1932A9F858E]\r\n"
                                "Default=Profiles/a.default-release\r\n"
                                "Locked=1\r\n";

// The result starts with an entry for whatever comes before the first profile section, so even
// empty text gives one blank entry. In the usual file [General] and [Install...] add no entry, and
// the Default and Locked keys change none.
TEST(ParseProfilesIni, ReadsTheLinesThatCount)
{
    struct Case {
        char const* name;
        std::string_view text;
        // In each entry the values stand in the order name, path, relative flag. The flag has
        // three states: true, false, and nullopt when the section has no IsRelative line.
        std::vector<ProfilesIniEntry> entries;
    };
    // Only the exact value "1" makes a path relative: "10", an empty value and " 1" with its
    // leading space all give false. A later line wins even when it is empty, so Name=x followed by
    // Name= leaves "". "[Prof" is too short to open a section, while "[Profile" without a number
    // or bracket does open one.
    Case const cases[] = {
        { "usual file", kProfilesIni,
            { {}, { "dev-edition-default", "Profiles/b.dev", true },
                { "default-release", "Profiles/a.default-release", true } } },
        { "IsRelative values",
            "[Profile0]\nPath=a\nIsRelative=0\n[Profile1]\nPath=b\nIsRelative=\n"
            "[Profile2]\nPath=c\nIsRelative=10\n[Profile3]\nPath=d\nIsRelative= 1\n"
            "[Profile4]\nPath=e\n",
            { {}, { {}, "a", false }, { {}, "b", false }, { {}, "c", false }, { {}, "d", false },
                { {}, "e", std::nullopt } } },
        { "later lines replace, lower-case keys do not count",
            "[Profile0]\nName=x\nName=\nPath=a\nPath=b\nname=y\n"
            "path=c\nisrelative=0\n",
            { {}, { "", "b", std::nullopt } } },
        { "short [Profile lines and keys before the first section", "Path=early\n[Prof\n[Profile\nPath=late",
            { { {}, "early", std::nullopt }, { {}, "late", std::nullopt } } },
        { "empty text", "", { {} } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_profiles_ini(c.text), c.entries);
    }
}

// `home` must stay declared before `dirs`, because members are set up in that order and `dirs` is
// worked out from the home's path.
struct FirefoxFamily : ::testing::Test {
    test::TempDir home;
    platform::FirefoxFamilyDirs dirs = test::folders_in(home.path()).firefox_family;
};

// Six profile sections go in and four profiles come out. Profile3 is dropped because its folder
// does not exist and Profile5 because it has no Path. The rest keep the order of the file, so
// Profile1 comes before Profile0.
TEST_F(FirefoxFamily, ListsExistingProfileFoldersInFileOrder)
{
    auto const folder = home.mkdir("ff");
    home.mkdir("ff/Profiles/b.dev");
    home.mkdir("ff/Profiles/a.default-release");
    home.mkdir("elsewhere/abs");
    auto const absolute = (home / "elsewhere/abs").string();
    // The added text begins right after the [Install...] section, so [Profile2] also shows that a
    // profile section is still recognised there. Profile4 repeats the Path of Profile1 on purpose.
    home.write("ff/profiles.ini",
        std::string(kProfilesIni) + "[Profile2]\nIsRelative=0\nPath=" + absolute
            + "\n[Profile3]\nName=gone\nPath=Profiles/missing\n[Profile4]\nName=\nPath=Profiles/b.dev\n"
              "[Profile5]\nName=no path\n");
    auto const found = detect_firefox_from_dir(folder, NativeBrowser::Firefox, "Firefox");
    auto const dev = (folder / "Profiles/b.dev").string();
    // Stops the test here on a wrong count, since the lines below index up to found[3].
    ASSERT_EQ(found.size(), 4u);
    // The developer edition keeps its own profile in Firefox's folder: it is its, not release Firefox's.
    EXPECT_EQ(found[0],
        (DetectedProfile { NativeBrowser::FirefoxDev, "Firefox Dev - dev-edition-default", dev,
            "Firefox Dev profile at " + dev, "Firefox Dev (Default)" }));
    EXPECT_EQ(found[1].browser, NativeBrowser::Firefox);
    // The last two names are the fallback for an entry with no Name (Profile2) and for one with an
    // empty Name (Profile4).
    EXPECT_EQ(names_of(found),
        (std::vector<std::string> { "Firefox Dev - dev-edition-default", "Firefox - default-release",
            "Firefox Profile", "Firefox Profile" }));
    EXPECT_EQ(found[1].path, (folder / "Profiles/a.default-release").string());
    EXPECT_EQ(found[2].path, absolute);
    // The same folder is listed twice, as found[0] and found[3]: reading a single folder does not
    // merge duplicates. Only the first is the developer edition, so the entry's Name decides that
    // and not its folder.
    EXPECT_EQ(found[3].path, dev);
}

// Each step adds one more piece: no folder given, a folder that does not exist, a folder without
// profiles.ini, then a file that cannot be used as text. All give an empty list rather than an
// error.
TEST_F(FirefoxFamily, MissingFolderFileOrTextGivesNothing)
{
    EXPECT_TRUE(detect_firefox_from_dir(std::nullopt, NativeBrowser::Firefox, "Firefox").empty());
    EXPECT_TRUE(detect_firefox_from_dir(home / "none", NativeBrowser::Firefox, "Firefox").empty());
    home.mkdir("ff/p");
    EXPECT_TRUE(detect_firefox_from_dir(home / "ff", NativeBrowser::Firefox, "Firefox").empty());
    // The byte FF never occurs in UTF-8. One such byte in a Name discards the whole file, although
    // the Path line is sound and its folder exists.
    home.write("ff/profiles.ini", "[Profile0]\nName=\xFF\nPath=p\n");
    EXPECT_TRUE(detect_firefox_from_dir(home / "ff", NativeBrowser::Firefox, "Firefox").empty());
    // The same folder with a readable Name gives one profile, which shows that the empty result
    // before it came from the byte and not from the layout.
    home.write("ff/profiles.ini", "[Profile0]\nName=ok\nPath=p\n");
    EXPECT_EQ(detect_firefox_from_dir(home / "ff", NativeBrowser::Firefox, "Firefox").size(), 1u);
}

// Every folder gets a profile with the same name, so rows can be told apart only by path. A new
// folder in the family's list needs a case here, with the label and build it should be given.
TEST_F(FirefoxFamily, EveryBrowsersOwnFoldersAreReadWithItsFamilyLabelAndBuild)
{
    using platform::BrowserBuild;
    struct Case {
        char const* folder; // below the home folder
        NativeBrowser family;
        char const* label;
        BrowserBuild build;
    };
    Case const cases[] = {
        { ".config/mozilla/firefox", NativeBrowser::Firefox, "Firefox", BrowserBuild::Native },
        { ".mozilla/firefox", NativeBrowser::Firefox, "Firefox", BrowserBuild::Native },
        { ".var/app/org.mozilla.firefox/.mozilla/firefox", NativeBrowser::Firefox, "Firefox",
            BrowserBuild::Flatpak },
        { "snap/firefox/common/.mozilla/firefox", NativeBrowser::Firefox, "Firefox", BrowserBuild::Snap },
        { ".config/zen", NativeBrowser::Zen, "Zen", BrowserBuild::Native },
        { ".zen", NativeBrowser::Zen, "Zen", BrowserBuild::Native },
        { ".var/app/app.zen_browser.zen/.zen", NativeBrowser::Zen, "Zen", BrowserBuild::Flatpak },
        { ".librewolf", NativeBrowser::LibreWolf, "LibreWolf", BrowserBuild::Native },
        { ".config/librewolf/librewolf", NativeBrowser::LibreWolf, "LibreWolf", BrowserBuild::Native },
        { ".var/app/io.gitlab.librewolf-community/.librewolf", NativeBrowser::LibreWolf, "LibreWolf",
            BrowserBuild::Flatpak },
        { ".floorp", NativeBrowser::Floorp, "Floorp", BrowserBuild::Native },
        { ".var/app/one.ablaze.floorp/.floorp", NativeBrowser::Floorp, "Floorp", BrowserBuild::Flatpak },
        { ".waterfox", NativeBrowser::Waterfox, "Waterfox", BrowserBuild::Native },
        { ".var/app/net.waterfox.waterfox/.waterfox", NativeBrowser::Waterfox, "Waterfox",
            BrowserBuild::Flatpak },
    };
    for (auto const& c : cases) {
        home.mkdir(std::string(c.folder) + "/p.Work");
        home.write(std::string(c.folder) + "/profiles.ini", "[Profile0]\nName=Work\nPath=p.Work\n");
    }
    // Runs once, after the loop has filled every folder, so the count at the end covers them all
    // together.
    auto const found = detect_firefox_family_profiles(dirs);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.folder);
        auto const path = (home / c.folder / "p.Work").string();
        auto const row
            = std::find_if(found.begin(), found.end(), [&](auto const& p) { return p.path == path; });
        // Must be an ASSERT: `row` is dereferenced below, and it is the end iterator when the
        // folder was not read.
        ASSERT_NE(row, found.end());
        DetectedProfile expected { c.family, std::string(c.label) + " - Work", path,
            std::string(c.label) + " profile at " + path, std::string(c.label) + " (Default)" };
        // The build is set apart because the initialiser above names only the first five members;
        // those after them keep their defaults.
        expected.build = c.build;
        EXPECT_EQ(*row, expected);
    }
    // The loop only proves that each expected row is there. A folder read twice would still pass
    // it, and the count is what catches that.
    EXPECT_EQ(found.size(), std::size(cases)) << "a folder read twice, or one not read";
}

// Only the home folder is passed to the macOS list, and the other three values stay empty. Zen's
// Path brings its own "Profiles/" part, so it must be joined to the zen folder and not to
// zen/Profiles.
TEST_F(FirefoxFamily, OnMacosZenKeepsItsProfilesBelowItsFolderAndTheDeveloperEditionSharesFirefoxs)
{
    auto const macos = platform::firefox_family_dirs_macos({ home.path(), {}, {}, {} });
    auto const support = std::string("Library/Application Support/");
    home.mkdir(support + "zen/Profiles/abc.Default (release)");
    home.write(support + "zen/profiles.ini",
        "[Profile0]\nName=Default (release)\nIsRelative=1\nPath=Profiles/abc.Default (release)\n");
    home.mkdir(support + "Firefox/Profiles/d.dev-edition-default");
    home.mkdir(support + "Firefox/Profiles/r.default-release");
    home.write(support + "Firefox/profiles.ini",
        "[Profile1]\nName=dev-edition-default\nPath=Profiles/d.dev-edition-default\n"
        "[Profile0]\nName=default-release\nPath=Profiles/r.default-release\n");
    auto const found = detect_firefox_family_profiles(macos);
    // Three and not five: release and developer edition share one folder, which must be read once
    // and not once for each of them.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].browser, NativeBrowser::FirefoxDev);
    EXPECT_EQ(found[0].name, "Firefox Dev - dev-edition-default");
    EXPECT_EQ(found[0].source, "Firefox Dev (Default)");
    // The release profile comes second although it is [Profile0], because its section is second in
    // the file.
    EXPECT_EQ(found[1].browser, NativeBrowser::Firefox);
    EXPECT_EQ(found[1].name, "Firefox - default-release");
    EXPECT_EQ(found[2].browser, NativeBrowser::Zen);
    EXPECT_EQ(found[2].path, (home / (support + "zen/Profiles/abc.Default (release)")).string());
    EXPECT_EQ(found[2].name, "Zen - Default (release)");
}

} // namespace pellora::discovery_test
