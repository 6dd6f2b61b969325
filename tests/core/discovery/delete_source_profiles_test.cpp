/*
 * Checks the deletion of profile folders against real files in temporary folders: which paths may
 * go, what happens to the browsers' own lists of profiles, and how progress is told. Most tests
 * hand paths and folders to delete_source_profiles_impl, which returns one message for each path
 * it did not delete and nothing for the others, so an empty list means success. The last test goes
 * through the app's commands and the shared board that tracks running deletions by request id.
 * Tests of refusals also look at the disk, since a right message alone would not show that the
 * folder was kept.
 */
#include "core/discovery/delete_source_profiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "core/bridge/command_table.h"
#include "core/deletion_rules.h"
#include "platform/unique_fd.h"

#include "tests/support/core_app.h"
#include "tests/support/group_store.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace pellora::discovery_test {

namespace fs = std::filesystem;

TEST(DeleteSourceProfiles, DeletesOnlyInsideTheSafeFolders)
{
    test::TempDir home;
    test::TempDir outside; // below /tmp, outside the home folder
    // Stands for a folder that holds mounted volumes, and is handed to the deletion as such. The
    // volumes folder itself and USB right below it are refused, while a folder deeper inside may
    // go.
    test::TempDir volumes;
    auto const folders = test::folders_in(home.path());
    auto const h = home.path().string();
    auto const out = outside.path().string();
    auto const vol = volumes.path().string();

    home.write("victim/Default/Preferences");
    home.write("target/Preferences");
    // Both ends of this link lie in the home, so it may be followed; out-link below looks the same
    // but leads outside and must be refused.
    home.symlink(home / "target", "inside-link");
    outside.write("kept/Preferences");
    home.symlink(outside / "kept", "out-link");
    home.symlink(home.path(), "home-link");
    home.write(".local/share/pellora/profiles/p1/.profile-meta.json", "{}");
    volumes.write("USB/profiles/p/Preferences");
    home.write("file.txt");

    struct Case {
        std::string path;
        std::string message; // empty when the folder goes
        bool gone;
    };
    std::string const refused = "Refused to delete (outside safe dirs): ";
    // The refusals cover the home itself, also with a trailing slash or through a link, as well as
    // the data folder, the library and a volume's root. USB/../USB/. comes down to USB and is
    // refused like it. The messages repeat the path as it was asked for, not as it was resolved.
    Case const cases[] = {
        { h + "/victim", "", true },
        { h + "/inside-link", "", true }, // the link's target goes
        { h + "/.local/share/pellora/profiles/p1", "", true },
        { vol + "/USB/profiles/p", "", true },
        { out + "/kept", refused + out + "/kept", false },
        { h + "/out-link", refused + h + "/out-link", false },
        { h, refused + h, false },
        { h + "/", refused + h + "/", false },
        { h + "/home-link", refused + h + "/home-link", false },
        { h + "/.local/share/pellora", refused + h + "/.local/share/pellora", false },
        { h + "/.local/share/pellora/profiles", refused + h + "/.local/share/pellora/profiles", false },
        { vol, refused + vol, false },
        { vol + "/USB", refused + vol + "/USB", false },
        { vol + "/USB/../USB/.", refused + vol + "/USB/../USB/.", false },
        { h + "/missing", "Path does not exist: " + h + "/missing", false },
        { "", "Path does not exist: ", false },
        { h + "/file.txt", "Not a directory: " + h + "/file.txt", false },
    };
    std::vector<std::string> paths, expected;
    for (auto const& c : cases) {
        paths.push_back(c.path);
        if (!c.message.empty())
            expected.push_back(c.message);
    }
    // The paths go in as one call, so this also shows that a refusal does not stop the rest and
    // that messages keep the order of the paths.
    EXPECT_EQ(delete_source_profiles_impl(paths, folders, { volumes.path() }), expected);

    EXPECT_FALSE(fs::exists(home / "victim"));
    EXPECT_FALSE(fs::exists(home / "target"));
    // The link stays behind with its target gone. is_symlink looks at the link itself, whereas
    // exists would follow it and answer false.
    EXPECT_TRUE(fs::is_symlink(home / "inside-link"));
    EXPECT_FALSE(fs::exists(home / ".local/share/pellora/profiles/p1"));
    EXPECT_TRUE(fs::is_directory(home / ".local/share/pellora/profiles"));
    EXPECT_FALSE(fs::exists(volumes / "USB/profiles/p"));
    EXPECT_TRUE(fs::exists(volumes / "USB/profiles"));
    // The folder was asked for twice, by its own path and through out-link, and must have survived
    // both.
    EXPECT_TRUE(fs::exists(outside / "kept/Preferences"));
    EXPECT_TRUE(fs::exists(home / "file.txt"));
}

TEST(DeleteSourceProfiles, AMountPointBelowAVolumeRootIsTheVolumesOwnRoot)
{
    // Read-only checks only: /proc is its own file system on every Linux machine; a temp folder is not.
    EXPECT_TRUE(is_mount_point("/proc"));
    test::TempDir dir;
    EXPECT_FALSE(is_mount_point(dir.mkdir("a/b")));
    // With "/" as the volume root, /proc and the temporary folder both lie below it, so the
    // differing answers do not come from the root alone.
    DeletionScope const scope { dir.mkdir("home"), { "/" }, dir / "home/data", dir / "home/data/profiles" };
    EXPECT_EQ(deletion_refusal("/proc", scope), Refusal::OutsideSafeFolders);
    // The folder a/b lies deeper below the root and is no mount point, so there is no ground to
    // refuse it.
    EXPECT_EQ(deletion_refusal(dir / "a/b", scope), Refusal::None);
}

TEST(DeleteSourceProfiles, ManagedProfilesInADataFolderOutsideTheHome)
{
    test::TempDir home;
    test::TempDir data;
    // The second value sets the data folder, which puts the library in a place that is neither in
    // the home nor on a volume.
    auto const folders = app_folders({ home.path(), data.path(), {}, {} });
    auto const profile = data.write("pellora/profiles/p1/.profile-name", "Work").parent_path();
    auto const library = (data / "pellora/profiles").string();
    // The profile may go because it lies in the library, even though the library is outside the
    // home. The library folder itself is refused in the same call.
    EXPECT_EQ(delete_source_profiles_impl({ profile.string(), library }, folders, {}),
        std::vector<std::string> { "Refused to delete (outside safe dirs): " + library });
    EXPECT_FALSE(fs::exists(profile));
    EXPECT_TRUE(fs::is_directory(library));
}

// A helper thread keeps swapping <home>/src between the real folder and a link to a folder outside the
// home folder while the deletion runs: whichever it meets, the outside folder must stay whole.
TEST(DeleteSourceProfiles, AFolderSwappedForALinkNeverLeadsOutside)
{
    test::TempDir home;
    test::TempDir outside;
    auto const folders = test::folders_in(home.path());
    outside.write("prof/Preferences", "outside");
    auto const real = home.mkdir("src");
    // A link in the home that leads outside. The swap below trades its name with that of the real
    // folder.
    home.symlink(outside.path(), "other");
    // The descriptor stays with the real folder whichever name it has at the moment, so each round
    // can put prof back there and not into the outside folder.
    platform::UniqueFd real_fd(::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(real_fd.valid());
    auto const src = (home / "src").string();
    auto const other = (home / "other").string();
    auto const path = src + "/prof";

    std::atomic<bool> stop = false;
    // Until the join below, nothing may return from this test, as destroying a thread that is
    // still joinable ends the whole program. That is why the loop records failures and breaks and
    // does not use ASSERT.
    std::thread swapper([&] {
        // RENAME_EXCHANGE trades the two names in one step, so src exists at each moment, either
        // as the folder or as the link.
        while (!stop) {
            ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int deleted = 0;
    int refused = 0;
    // After a refused round prof is still there. mkdirat then fails without harm and the next
    // round uses the folder as it is.
    for (int i = 0; i < 600; ++i) {
        ::mkdirat(real_fd.get(), "prof", 0755);
        ::close(::openat(real_fd.get(), "prof/Preferences", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        auto const messages = delete_source_profiles_impl({ path }, folders, {});
        // Looked at after each round, whatever the messages say: the outside file must keep its
        // text even when the deletion reports success.
        if (test::read_file(outside / "prof/Preferences") != "outside") {
            ADD_FAILURE() << "the outside folder was touched in round " << i;
            break;
        }
        // Three outcomes are allowed: the folder was deleted, the path led outside and was
        // refused, or the swap came in the middle and the deletion failed. For the last, rfind
        // from position 0 checks that the message begins with the expected words.
        if (messages.empty())
            ++deleted;
        else if (messages[0] == "Refused to delete (outside safe dirs): " + path)
            ++refused;
        else
            EXPECT_EQ(messages[0].rfind("Failed to delete '" + path + "': ", 0), 0u) << messages[0];
    }
    stop = true;
    swapper.join();
    // Both ways were met, so the race was really run.
    EXPECT_GT(deleted, 0);
    EXPECT_GT(refused, 0);
}

// The browsers' own lists of their profiles, in a home folder of the test's own.
struct DeleteListedProfiles : ::testing::Test {
    test::TempDir home;
    AppFolders const folders = test::folders_in(home.path());
    fs::path const chromium = home / ".config/chromium";
    fs::path const firefox = home / ".config/mozilla/firefox";

    // Passes no volume roots, so what may be deleted rests on the home and the library alone.
    std::vector<std::string> remove(std::vector<fs::path> const& paths)
    {
        std::vector<std::string> texts;
        for (auto const& path : paths)
            texts.push_back(path.string());
        return delete_source_profiles_impl(texts, folders, {});
    }
};

TEST_F(DeleteListedProfiles, AChromeStyleProfileLeavesLocalStateWhichIsKeptAsItWas)
{
    // Custom is named in four places: the cache, the active profiles, the last used one and the
    // order. The deletion has to clear each of them.
    std::string const state
        = R"({"profile":{"info_cache":{"Custom":{"name":"Person 2"},"Default":{"name":"Me"}},)"
          R"("last_active_profiles":["Custom"],"last_used":"Custom","profiles_order":["Default","Custom"]}})";
    home.write(".config/chromium/Local State", state);
    home.write(".config/chromium/Custom/Preferences");
    home.write(".config/chromium/Default/Preferences");
    EXPECT_EQ(remove({ chromium / "Custom" }), std::vector<std::string> {});
    EXPECT_FALSE(fs::exists(chromium / "Custom"));
    // Custom is gone from the cache and from both lists, and last_used, which may not name a
    // missing profile, now says Default.
    EXPECT_EQ(test::read_file(chromium / "Local State"),
        R"({"profile":{"info_cache":{"Default":{"name":"Me"}},"last_active_profiles":[],"last_used":"Default",)"
        R"("profiles_order":["Default"]}})");
    // The backup holds the text from before the edit, byte for byte.
    EXPECT_EQ(test::read_file(chromium / "Local State.pellora-backup"), state);

    // A folder Local State does not name goes as before, the file untouched.
    home.write(".config/chromium/Profile 3/Preferences");
    // Compared with the text after the first edit: when the list does not name the folder, there
    // is nothing to rewrite.
    auto const edited = test::read_file(chromium / "Local State");
    EXPECT_EQ(remove({ chromium / "Profile 3" }), std::vector<std::string> {});
    EXPECT_EQ(test::read_file(chromium / "Local State"), edited);
}

TEST_F(DeleteListedProfiles, NothingABrowserRunsOnIsDeletedNorAnythingItsRunningBrowserLists)
{
    // Both profiles share this data folder and its Local State, so a browser running on Profile 1
    // also stands in the way of deleting Default.
    home.write(".config/chromium/Local State", R"({"profile":{"info_cache":{"Default":{},"Profile 1":{}}}})");
    home.write(".config/chromium/Default/Preferences");
    home.write(".config/chromium/Profile 1/Preferences");
    home.write(".config/mozilla/firefox/profiles.ini", "[Profile0]\nName=Work\nPath=w.Work\n");
    home.write(".config/mozilla/firefox/w.Work/prefs.js");
    // The process started for this folder has no browser name in its arguments, so the name Brave
    // in the message rests on this file.
    home.write("library/p/.profile-meta.json", R"({"browser":"brave"})");
    auto const default_profile = (chromium / "Default").string();
    auto const work = (firefox / "w.Work").string();
    auto const library = (home / "library/p").string();

    // Chromium on Profile 1 of the folder, Firefox on Work, Brave on a folder of its own.
    test::ProcessWithArguments const chromium_browser(
        { "--user-data-dir=" + chromium.string(), "--profile-directory=Profile 1" });
    // Firefox is given the profile folder itself, so that folder is reported as in use, while for
    // Default above the message names the shared data folder.
    test::ProcessWithArguments const firefox_browser({ "-profile", work });
    test::ProcessWithArguments const brave_browser({ "--user-data-dir=" + library });
    std::vector<std::string> const expected {
        "Chromium is running on " + chromium.string() + "; close it first to delete " + default_profile,
        work + " is in use by Firefox; close it first",
        library + " is in use by Brave; close it first",
    };
    std::vector<std::string> const asked { default_profile, work, library };
    // Asking for the refusals beforehand gives the same texts as trying to delete, so what is
    // shown before a deletion agrees with what it would do.
    EXPECT_EQ(deletion_refusals_impl(asked, folders, {}), expected);
    EXPECT_EQ(delete_source_profiles_impl(asked, folders, {}), expected);
    for (auto const& path : asked)
        EXPECT_TRUE(fs::exists(path)) << path;
    // The list must be untouched as well: an edit followed by a refusal would leave a folder that
    // its browser no longer lists.
    EXPECT_EQ(test::read_file(chromium / "Local State"),
        R"({"profile":{"info_cache":{"Default":{},"Profile 1":{}}}})");
}

TEST_F(DeleteListedProfiles, AFirefoxProfileLeavesProfilesIniAndInstallsIni)
{
    // The profile to be deleted, b.b, stands in the middle of the numbered sections and is also
    // the default of an installation, so both kinds of entry have to change.
    std::string const ini = "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=a\nPath=a.a\nDefault=1\n\n"
                            "[Profile1]\nName=b\nPath=b.b\n\n[Profile2]\nName=c\nPath=c.c\n\n"
                            "[InstallABC]\nDefault=b.b\nLocked=1\n";
    home.write(".config/mozilla/firefox/profiles.ini", ini);
    home.write(".config/mozilla/firefox/installs.ini", "[ABC]\nDefault=b.b\nLocked=1\n");
    for (auto const* folder : { "a.a", "b.b", "c.c" })
        home.write(std::string(".config/mozilla/firefox/") + folder + "/prefs.js");
    EXPECT_EQ(remove({ firefox / "b.b" }), std::vector<std::string> {});
    // Profile1 is gone and the former Profile2 has taken its number, which leaves no gap in the
    // numbering. The InstallABC section goes as a whole, since its default was the deleted folder.
    EXPECT_EQ(test::read_file(firefox / "profiles.ini"),
        "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=a\nPath=a.a\nDefault=1\n\n"
        "[Profile1]\nName=c\nPath=c.c\n\n");
    EXPECT_EQ(test::read_file(firefox / "profiles.ini.pellora-backup"), ini);
    // Its one section pointed to b.b, so nothing is left; the file stays, but empty.
    EXPECT_EQ(test::read_file(firefox / "installs.ini"), "");
}

TEST_F(DeleteListedProfiles, AGroupMemberLeavesItsStoreAndTheGroupEntryFollowsAnotherMember)
{
    // The group has a single entry in the ini file, tied to its store by StoreID. The path points
    // to the member that is about to be deleted.
    home.write(".config/mozilla/firefox/profiles.ini",
        "[Profile0]\nName=Work\nIsRelative=1\nPath=b.Profile 1\nStoreID=0299ae6c\n");
    auto const store = firefox / "Profile Groups/0299ae6c.sqlite";
    ASSERT_TRUE(test::make_group_store(
        store, { { 1, "a.Work", "Original profile" }, { 2, "b.Profile 1", "Profile 1" } }));
    home.write(".config/mozilla/firefox/a.Work/prefs.js");
    home.write(".config/mozilla/firefox/b.Profile 1/prefs.js");
    EXPECT_EQ(remove({ firefox / "b.Profile 1" }), std::vector<std::string> {});
    EXPECT_FALSE(fs::exists(firefox / "b.Profile 1"));
    // Each row reads id, path and name. The deleted member's row is gone and the other one is
    // unchanged.
    EXPECT_EQ(test::store_rows(store), std::vector<std::string> { "1|a.Work|Original profile" });
    // The entry must not go on naming a deleted folder, so its path moves to the remaining member,
    // while the name and the StoreID stay.
    EXPECT_EQ(test::read_file(firefox / "profiles.ini"),
        "[Profile0]\nName=Work\nIsRelative=1\nPath=a.Work\nStoreID=0299ae6c\n");

    // The last member takes the group's entry with it.
    EXPECT_EQ(remove({ firefox / "a.Work" }), std::vector<std::string> {});
    EXPECT_EQ(test::store_rows(store), std::vector<std::string> {});
    // With no member left to point to, the section is removed and the file becomes empty.
    EXPECT_EQ(test::read_file(firefox / "profiles.ini"), "");
}

TEST_F(DeleteListedProfiles, AListThatCannotBeReadKeepsTheFolder)
{
    // 2 << 20 is 2097152 bytes, twice the 1 MiB that the reader accepts. The list can then not be
    // updated, so the folder has to stay.
    home.write(".config/chromium/Local State", std::string(2 << 20, ' '));
    home.write(".config/chromium/Default/Preferences");
    auto const path = (chromium / "Default").string();
    EXPECT_EQ(remove({ chromium / "Default" }),
        std::vector<std::string> { "Refused to delete " + path + ": Cannot read "
            + (chromium / "Local State").string() + ": larger than 1 MiB" });
    EXPECT_TRUE(fs::exists(path));
}

TEST(DeleteSourceProfiles, ReportsEachFolderAndHowManyOfItsEntriesAreGone)
{
    test::TempDir home;
    auto const folders = test::folders_in(home.path());
    // 3000 files in 3 folders: 3004 entries with the folders and the profile folder itself. The system
    // lists its mount points, so the tree is not walked for them (nor counted) before it goes.
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 1000; ++i)
            home.write("big/sub" + std::to_string(f) + "/" + std::to_string(i), "x");
    }
    home.write("small/Preferences", "{}");
    std::vector<std::string> heard;
    DeletionReport report;
    // The three callbacks write into one list, so the test sees their order as well as their
    // numbers.
    report.folder = [&](std::size_t index) { heard.push_back("folder " + std::to_string(index)); };
    report.entries.counted = [&](std::uint64_t n) { heard.push_back("counted " + std::to_string(n)); };
    report.entries.removed = [&](std::uint64_t n) { heard.push_back("removed " + std::to_string(n)); };
    auto const messages = delete_source_profiles_impl(
        { (home / "big").string(), (home / "missing").string(), (home / "small").string() }, folders, {},
        report);
    // The missing folder stands between the two real ones, to show that the count goes on to the
    // last.
    EXPECT_EQ(messages, std::vector<std::string> { "Path does not exist: " + (home / "missing").string() });
    // Progress comes after each 1024 entries and once more at the end of a folder: 1024, 2048,
    // then 3004. The missing folder is announced but removes nothing, and small gives 2, its file
    // and itself. No "counted" appears, as nothing is counted beforehand.
    std::vector<std::string> const expected
        = { "folder 0", "removed 1024", "removed 2048", "removed 3004", "folder 1", "folder 2", "removed 2" };
    EXPECT_EQ(heard, expected);
}

TEST(DeleteSourceProfiles, TheCommandRunsOnAWorkerAndTellsHowFarADeletionWithAnIdIs)
{
    test::TempDir home;
    test::CoreApp app(home.path());
    home.write("p/Preferences", "{}");
    auto const& table = command_table();
    // The row is looked up by name, so the check does not depend on its place in the table. The
    // assertion that follows must come before row is used, because end() points to no element.
    auto const row = std::find_if(
        table.begin(), table.end(), [](CommandSpec const& c) { return c.name == "delete_source_profiles"; });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->runs_on, RunsOn::Worker);

    // A deletion of that id is running (its worker has reported the second of two folders).
    auto& board = app.context().state.deletions;
    ASSERT_TRUE(board.begin("r1", 2));
    // Folders are counted from zero, so 1 is the second of the two.
    board.set_folder("r1", 1);
    board.set_total("r1", 40);
    board.set_removed("r1", 10);
    EXPECT_EQ(*app.call("delete_progress", { { "requestId", "r1" } }),
        (json { { "folder", 1 }, { "folders", 2 }, { "removed_entries", 10 }, { "total_entries", 40 } }));
    auto twice = app.call(
        "delete_source_profiles", { { "paths", { (home / "p").string() } }, { "requestId", "r1" } });
    // The id is still taken, so the call has to fail before it touches the folder, which is looked
    // at below.
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error(), "A deletion with the request id r1 is already running");
    EXPECT_TRUE(fs::exists(home / "p"));
    // Frees the id by hand, since no worker will do so for this made-up deletion.
    board.end("r1");

    // An empty array means that no folder was refused or failed.
    EXPECT_EQ(*app.call("delete_source_profiles",
                  { { "paths", { (home / "p").string() } }, { "requestId", "r2" } }),
        json::array());
    EXPECT_FALSE(fs::exists(home / "p"));
    // A finished deletion leaves nothing on the board, so asking about its id gives null and not
    // the last numbers.
    EXPECT_EQ(*app.call("delete_progress", { { "requestId", "r2" } }), json(nullptr));
}

} // namespace pellora::discovery_test
