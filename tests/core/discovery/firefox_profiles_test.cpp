/*
 * Checks how Firefox-style browsers' profiles are read from profiles.ini. The parser is tested
 * alone on texts; the later tests write such files into a temp home and follow the entries to
 * detected profiles. An entry becomes a profile only if it has a path and that folder exists, so
 * the tests create the folders before they detect. The same detector serves Firefox, its developer
 * edition and Zen, told apart by the label and browser passed in and by the folders searched, for
 * which there is a Linux and a macOS table.
 */
#include "core/discovery/firefox_profiles.h"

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

TEST(ParseProfilesIni, ReadsTheLinesThatCount)
{
    struct Case {
        char const* name;
        std::string_view text;
        std::vector<ProfilesIniEntry> entries;
    };
    // Each expected list starts with the entry that gathers keys found before the first profile
    // section; it is there even for an empty text. A key that does not occur stays nullopt,
    // whereas "Name=" gives an empty string. Leading blanks are dropped before a key but not in a
    // value: IsRelative is true for exactly "1", so "10", "" and " 1" all give false.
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
    // In the last section case "[Prof" opens no entry but "[Profile" does, even without a number
    // or a closing bracket; hence two entries, "early" and "late". [Install...] in the usual file
    // opens none either.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_profiles_ini(c.text), c.entries);
    }
}

// The home must stay declared before dirs, whose initializer takes the Linux folders from its
// path.
struct FirefoxFamily : ::testing::Test {
    test::TempDir home;
    platform::FirefoxFamilyDirs dirs = test::folders_in(home.path()).firefox_family;
};

TEST_F(FirefoxFamily, ListsExistingProfileFoldersInFileOrder)
{
    auto const folder = home.mkdir("ff");
    home.mkdir("ff/Profiles/b.dev");
    home.mkdir("ff/Profiles/a.default-release");
    home.mkdir("elsewhere/abs");
    auto const absolute = (home / "elsewhere/abs").string();
    // The added sections cover an absolute path, a missing folder, an empty name with a path
    // already used, and a name without a path.
    home.write("ff/profiles.ini",
        std::string(kProfilesIni) + "[Profile2]\nIsRelative=0\nPath=" + absolute
            + "\n[Profile3]\nName=gone\nPath=Profiles/missing\n[Profile4]\nName=\nPath=Profiles/b.dev\n"
              "[Profile5]\nName=no path\n");
    auto const found = detect_firefox_from_dir(folder, NativeBrowser::Firefox, "Firefox");
    auto const dev = (folder / "Profiles/b.dev").string();
    // Six profile sections give four results: Profile3 falls out because its folder is missing and
    // Profile5 because it has no path.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0],
        (DetectedProfile { NativeBrowser::Firefox, "Firefox - dev-edition-default", dev,
            "Firefox profile at " + dev, "Firefox (Default)" }));
    // A missing name and an empty one both give the label followed by "Profile".
    EXPECT_EQ(names_of(found),
        (std::vector<std::string> { "Firefox - dev-edition-default", "Firefox - default-release",
            "Firefox Profile", "Firefox Profile" }));
    EXPECT_EQ(found[1].path, (folder / "Profiles/a.default-release").string());
    EXPECT_EQ(found[2].path, absolute);
    // The same folder as found[0]: two sections with one path are both listed, not merged.
    EXPECT_EQ(found[3].path, dev);
}

TEST_F(FirefoxFamily, MissingFolderFileOrTextGivesNothing)
{
    EXPECT_TRUE(detect_firefox_from_dir(std::nullopt, NativeBrowser::Firefox, "Firefox").empty());
    EXPECT_TRUE(detect_firefox_from_dir(home / "none", NativeBrowser::Firefox, "Firefox").empty());
    // The profile folder exists from here on, so the empty results below come from the missing
    // file and then from its text, not from a missing folder.
    home.mkdir("ff/p");
    EXPECT_TRUE(detect_firefox_from_dir(home / "ff", NativeBrowser::Firefox, "Firefox").empty());
    // The byte FF cannot occur in UTF-8. One such byte in a name makes the whole file give
    // nothing, although the path is good.
    home.write("ff/profiles.ini", "[Profile0]\nName=\xFF\nPath=p\n");
    EXPECT_TRUE(detect_firefox_from_dir(home / "ff", NativeBrowser::Firefox, "Firefox").empty());
    // The counterpart with a readable name: the same folder now gives its profile. Without an
    // IsRelative line the path is taken as relative to the folder.
    home.write("ff/profiles.ini", "[Profile0]\nName=ok\nPath=p\n");
    EXPECT_EQ(detect_firefox_from_dir(home / "ff", NativeBrowser::Firefox, "Firefox").size(), 1u);
}

TEST_F(FirefoxFamily, LinuxEntryPointsReadTheirOwnFolders)
{
    home.mkdir(".mozilla/firefox/x.default-release");
    home.write(".mozilla/firefox/profiles.ini", "[Profile0]\nName=default-release\nPath=x.default-release\n");
    home.mkdir(".config/mozilla/firefox/y.Work");
    home.write(".config/mozilla/firefox/profiles.ini", "[Profile0]\nName=Work\nPath=y.Work\n");
    home.mkdir(".zen/z.Default (release)");
    home.write(
        ".zen/profiles.ini", "[Profile0]\nName=Default (release)\nIsRelative=1\nPath=z.Default (release)\n");
    // Two folders are searched, .config/mozilla/firefox before .mozilla/firefox, so Work comes
    // first although it was written second.
    auto const firefox = detect_firefox_profiles(dirs);
    ASSERT_EQ(firefox.size(), 2u);
    EXPECT_EQ(firefox[0].path, (home / ".config/mozilla/firefox/y.Work").string());
    EXPECT_EQ(firefox[0].name, "Firefox - Work");
    EXPECT_EQ(firefox[1].path, (home / ".mozilla/firefox/x.default-release").string());
    // The developer edition has no profile in this home, and the ones found for Firefox are not
    // reported for it.
    EXPECT_TRUE(detect_firefox_dev_profiles(dirs).empty());
    auto const zen = detect_zen_profiles(dirs);
    // Blanks and brackets in the name and path are kept as they are; only a line that starts with
    // a bracket can open a section.
    ASSERT_EQ(zen.size(), 1u);
    auto const path = (home / ".zen/z.Default (release)").string();
    EXPECT_EQ(zen[0],
        (DetectedProfile { NativeBrowser::Zen, "Zen - Default (release)", path, "Zen profile at " + path,
            "Zen (Default)" }));
}

TEST_F(FirefoxFamily, MacosFoldersAndTheDeveloperEditionLabel)
{
    // The macOS table is called directly, so this test does not depend on the system it runs on.
    auto const macos = platform::firefox_family_dirs_macos({ home.path(), {}, {}, {} });
    auto const support = std::string("Library/Application Support/");
    home.mkdir(support + "Zen/Profiles/abc.Default");
    // Here the file lies inside Profiles, so its path has no "Profiles/" before it: paths start
    // from the folder that holds profiles.ini. The developer edition's file below lies one level
    // higher and names "Profiles/d.dev".
    home.write(support + "Zen/Profiles/profiles.ini", "[Profile0]\nName=Default\nPath=abc.Default\n");
    home.mkdir(support + "Firefox Developer Edition/Profiles/d.dev");
    home.write(support + "Firefox Developer Edition/profiles.ini", "[Profile0]\nPath=Profiles/d.dev\n");
    auto const zen = detect_firefox_from_dirs(macos.zen, NativeBrowser::Zen, "Zen");
    ASSERT_EQ(zen.size(), 1u);
    EXPECT_EQ(zen[0].path, (home / (support + "Zen/Profiles/abc.Default")).string());
    auto const dev = detect_firefox_from_dirs(macos.firefox_dev, NativeBrowser::FirefoxDev, "Firefox Dev");
    ASSERT_EQ(dev.size(), 1u);
    // The section has no name, so the label "Firefox Dev" passed above forms both the name and the
    // source.
    EXPECT_EQ(dev[0].name, "Firefox Dev Profile");
    EXPECT_EQ(dev[0].source, "Firefox Dev (Default)");
    EXPECT_EQ(dev[0].browser, NativeBrowser::FirefoxDev);
}

} // namespace pellora::discovery_test
