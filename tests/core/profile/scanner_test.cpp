/*
 * Lays out real folders in a temporary directory and checks which entries the scanner lists, in
 * what order, and with which name, metadata and running flag. The scanning tests create the
 * entries first and then pass the base's path as a string, so links, odd names and missing folders
 * go through the real file system. The running flag is covered twice: end to end, with helper
 * processes whose arguments name folders, and directly on a hand-written process list. Failures
 * come back as values carrying a text.
 */
#include "core/profile/scanner.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/profile/running_profiles.h"
#include "platform/process_table.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(ScanProfiles, AChromeStyleBaseListsOnlyRealProfileFolders)
{
    test::TempDir base;
    // Of the two listing tests only this base holds Local State. Here Crashpad is left out
    // although it has a Preferences file, while the ordinary base below lists an empty Crashpad.
    base.write("Local State", "{}");
    // Default and Profile 1 are listed although they are empty, so their names are enough.
    // "Profile" has no number and "System Profile" no content, and both are left out.
    base.mkdir("Default");
    base.mkdir("Profile 1");
    base.mkdir("Profile");
    base.mkdir("System Profile");
    base.write("Guest Profile/Preferences", "{}");
    base.write("Managed/.profile-meta.json", "{}");
    // Crashpad and ShaderCache hold the same files that accompany Guest Profile and Managed in the
    // result, so the exclusion by name has to win over what a folder contains.
    base.write("Crashpad/Preferences", "{}");
    base.write("ShaderCache/.profile-meta.json", "{}");
    base.write(".DS_Store", "");
    auto names = scan_profiles(base.path().string());
    ASSERT_TRUE(names) << names.error();
    EXPECT_EQ(*names, (Names { "Default", "Guest Profile", "Managed", "Profile 1" }));
}

TEST(ScanProfiles, AnOrdinaryBaseListsEveryRealFolderInByteOrder)
{
    test::TempDir base;
    // Byte order puts "B" (0x42) before "a" (0x61), and the accented name, which starts with 0xC3,
    // after all the ASCII ones. The hidden folder is left out.
    for (auto name : { "b", "a", "B", "Crashpad", "\xC3\xA9t\xC3\xA9", ".hidden" })
        base.mkdir(name);
    // A 0xFF byte cannot occur in UTF-8. The folder is skipped, and the scan still succeeds with
    // the rest.
    base.mkdir(std::string("bad\xff"));
    base.write("file", "x");
    // A link to a listed folder would show the same profile twice, and a dangling one must not
    // turn the scan into an error. Both are simply left out.
    base.symlink(base / "a", "link-to-a");
    base.symlink(base / "missing", "dangling");
    auto names = scan_profiles(base.path().string());
    ASSERT_TRUE(names) << names.error();
    EXPECT_EQ(*names, (Names { "B", "Crashpad", "a", "b", "\xC3\xA9t\xC3\xA9" }));
}

TEST(ScanProfiles, ALinkIsNeverAProfileEvenInAChromeStyleBase)
{
    test::TempDir outside, base;
    outside.write("Default/Preferences", "{}");
    base.write("Local State", "{}");
    // Both names fit the Chrome pattern and the target holds Preferences, so being a link is the
    // one thing that can keep them out.
    base.symlink(outside / "Default", "Default");
    base.symlink(outside / "Default", "Profile 2");
    EXPECT_EQ(scan_profiles(base.path().string()).value(), Names {});
}

TEST(ScanProfiles, AnEmptyBaseIsAnEmptyListAndAMissingOneAnError)
{
    test::TempDir base;
    EXPECT_EQ(scan_profiles(base.path().string()).value(), Names {});
    auto const missing = (base / "missing").string();
    EXPECT_EQ(scan_profiles(missing).error(), "Failed to read directory: No such file or directory");
    EXPECT_EQ(
        scan_profiles_with_metadata(missing).error(), "Failed to read directory: No such file or directory");
}

TEST(ScanProfilesWithMetadata, NamesComeFromTheNameFileAndBrokenMetadataIsTheDefault)
{
    test::TempDir base;
    base.write("one/.profile-name", " \t Work Stuff \n");
    base.write("one/.profile-meta.json", R"({"browser": "firefox", "notes": "n"})");
    // A name file with nothing but blanks falls back to the folder's name, "two". The repeated
    // "browser" key spoils the whole record: neither firefox nor brave is kept.
    base.write("two/.profile-name", "   \n");
    base.write("two/.profile-meta.json", R"({"browser": "firefox", "browser": "brave"})");
    base.write("three/.profile-name", "\xff\xfe");
    base.write("three/.profile-meta.json", "{");
    // The trailing slash must not show up as a double slash in the paths, which are compared with
    // base / "one" below.
    auto infos = scan_profiles_with_metadata(base.path().string() + "/");
    ASSERT_TRUE(infos) << infos.error();
    ASSERT_EQ(infos->size(), 3u);
    // The indexes rely on byte order of the folder names: one, three, two.
    auto const& one = (*infos)[0];
    EXPECT_EQ(one.name, "Work Stuff");
    EXPECT_EQ(one.path, (base / "one").string());
    EXPECT_EQ(one.metadata.browser, "firefox");
    EXPECT_EQ(one.metadata.notes, "n");
    EXPECT_FALSE(one.is_running);
    EXPECT_EQ((*infos)[1].name, "three");
    EXPECT_EQ((*infos)[1].metadata, ProfileMetadata {});
    EXPECT_EQ((*infos)[2].name, "two");
    EXPECT_EQ((*infos)[2].metadata, ProfileMetadata {});
}

using test::ProcessWithArguments;

TEST(ScanProfilesWithMetadata, AProfileRunsWhenAProcessNamesExactlyItsFolder)
{
    test::TempDir base;
    // "ab", "abc" and "abcd" share a beginning, so a search for the path as mere text would mark
    // too many of them as running.
    for (auto name : { "abc", "ab", "abcd", "fx", "slash", "with blank" })
        base.mkdir(name);
    auto const b = base.path().string();
    // The helpers are named locals, so they live until the test ends. A temporary would be
    // destroyed at the end of its own statement, before the scan looks at the processes.
    ProcessWithArguments chrome({ "--user-data-dir=" + b + "/abc", "--no-first-run" });
    ProcessWithArguments firefox({ "-profile", b + "/fx", "-no-remote" });
    ProcessWithArguments trailing({ "--user-data-dir=" + b + "/slash/" });
    // The blank sits inside one argument. Splitting a joined command line at blanks would yield
    // only the part up to "/with" and miss this folder.
    ProcessWithArguments blank({ "--user-data-dir=" + b + "/with blank" });

    auto infos = scan_profiles_with_metadata(b);
    ASSERT_TRUE(infos) << infos.error();
    std::map<std::string, bool> running;
    for (auto const& info : *infos)
        running[info.name] = info.is_running;
    // "ab" is only a prefix of a running folder's path, "abcd" extends one: neither runs.
    EXPECT_EQ(running,
        (std::map<std::string, bool> { { "ab", false }, { "abc", true }, { "abcd", false }, { "fx", true },
            { "slash", true }, { "with blank", true } }));
}

TEST(RunningProfiles, ComparesWholeArgumentsOnly)
{
    using platform::ProcessInfo;
    // Process 3 has an empty value and a "-profile" with nothing after it, so the reader must
    // neither record an empty path nor step past the last argument. Process 4 would yield
    // "/p/joined" or "/p/j oined" if its arguments were glued together.
    RunningProfiles const running({
        ProcessInfo { 1, "chrome", { "/opt/chrome", "--user-data-dir=/p/a", "--type=renderer" } },
        ProcessInfo { 2, "firefox", { "firefox", "-profile", "/p/f/", "-no-remote" } },
        ProcessInfo { 3, "odd", { "x", "--user-data-dir=", "-profile" } },
        ProcessInfo { 4, "joined", { "echo", "--user-data-dir=/p/j", "oined" } },
        ProcessInfo { 5, "other", { "--profile", "/p/g", "-Profile", "/p/h" } },
    });
    struct Case {
        char const* path;
        bool running;
    };
    // A trailing slash is ignored on both sides: "/p/a/" matches the argument "/p/a", and "/p/f"
    // matches "/p/f/". The parent "/p/" does not count as running because folders below it do.
    Case const cases[] = {
        { "/p/a", true },
        { "/p/a/", true },
        { "/p/", false },
        { "/p/ab", false },
        { "/p/f", true },
        { "/p/f/", true },
        { "/p/joined", false },
        { "/p/j oined", false },
        { "/p/j", true },
        { "/p/g", false }, // the program itself, not an option
        { "/p/h", true }, // Firefox reads its options without regard to case
        { "", false },
        { "-profile", false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(running.contains(c.path), c.running);
    }
}

} // namespace
} // namespace pellora
