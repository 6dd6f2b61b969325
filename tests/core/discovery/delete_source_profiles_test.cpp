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
#include "tests/support/temp_dir.h"

namespace pellora::discovery_test {

namespace fs = std::filesystem;

TEST(DeleteSourceProfiles, DeletesOnlyInsideTheSafeFolders)
{
    test::TempDir home;
    test::TempDir outside; // below /tmp, outside the home folder
    test::TempDir volumes;
    auto const folders = test::folders_in(home.path());
    auto const h = home.path().string();
    auto const out = outside.path().string();
    auto const vol = volumes.path().string();

    home.write("victim/Default/Preferences");
    home.write("target/Preferences");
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
    EXPECT_EQ(delete_source_profiles_impl(paths, folders, { volumes.path() }), expected);

    EXPECT_FALSE(fs::exists(home / "victim"));
    EXPECT_FALSE(fs::exists(home / "target"));
    EXPECT_TRUE(fs::is_symlink(home / "inside-link"));
    EXPECT_FALSE(fs::exists(home / ".local/share/pellora/profiles/p1"));
    EXPECT_TRUE(fs::is_directory(home / ".local/share/pellora/profiles"));
    EXPECT_FALSE(fs::exists(volumes / "USB/profiles/p"));
    EXPECT_TRUE(fs::exists(volumes / "USB/profiles"));
    EXPECT_TRUE(fs::exists(outside / "kept/Preferences"));
    EXPECT_TRUE(fs::exists(home / "file.txt"));
}

TEST(DeleteSourceProfiles, AMountPointBelowAVolumeRootIsTheVolumesOwnRoot)
{
    // Read-only checks only: /proc is its own file system on every Linux machine; a temp folder is not.
    EXPECT_TRUE(is_mount_point("/proc"));
    test::TempDir dir;
    EXPECT_FALSE(is_mount_point(dir.mkdir("a/b")));
    DeletionScope const scope { dir.mkdir("home"), { "/" }, dir / "home/data", dir / "home/data/profiles" };
    EXPECT_EQ(deletion_refusal("/proc", scope), Refusal::OutsideSafeFolders);
    EXPECT_EQ(deletion_refusal(dir / "a/b", scope), Refusal::None);
}

TEST(DeleteSourceProfiles, ManagedProfilesInADataFolderOutsideTheHome)
{
    test::TempDir home;
    test::TempDir data;
    auto const folders = app_folders({ home.path(), data.path(), {}, {} });
    auto const profile = data.write("pellora/profiles/p1/.profile-name", "Work").parent_path();
    auto const library = (data / "pellora/profiles").string();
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
    home.symlink(outside.path(), "other");
    platform::UniqueFd real_fd(::open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(real_fd.valid());
    auto const src = (home / "src").string();
    auto const other = (home / "other").string();
    auto const path = src + "/prof";

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int deleted = 0;
    int refused = 0;
    for (int i = 0; i < 600; ++i) {
        ::mkdirat(real_fd.get(), "prof", 0755);
        ::close(::openat(real_fd.get(), "prof/Preferences", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        auto const messages = delete_source_profiles_impl({ path }, folders, {});
        if (test::read_file(outside / "prof/Preferences") != "outside") {
            ADD_FAILURE() << "the outside folder was touched in round " << i;
            break;
        }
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

TEST(DeleteSourceProfiles, ReportsEachFolderAndHowManyOfItsEntriesAreGone)
{
    test::TempDir home;
    auto const folders = test::folders_in(home.path());
    // 3000 files in 3 folders: 3004 entries with the folders and the profile folder itself.
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 1000; ++i)
            home.write("big/sub" + std::to_string(f) + "/" + std::to_string(i), "x");
    }
    home.write("small/Preferences", "{}");
    std::vector<std::string> heard;
    DeletionReport report;
    report.folder = [&](std::size_t index) { heard.push_back("folder " + std::to_string(index)); };
    report.entries.counted = [&](std::uint64_t n) { heard.push_back("counted " + std::to_string(n)); };
    report.entries.removed = [&](std::uint64_t n) { heard.push_back("removed " + std::to_string(n)); };
    auto const messages = delete_source_profiles_impl(
        { (home / "big").string(), (home / "missing").string(), (home / "small").string() }, folders, {},
        report);
    EXPECT_EQ(messages, std::vector<std::string> { "Path does not exist: " + (home / "missing").string() });
    std::vector<std::string> const expected = { "folder 0", "counted 3004", "removed 1024", "removed 2048",
        "removed 3004", "folder 1", "folder 2", "counted 2", "removed 2" };
    EXPECT_EQ(heard, expected);
}

TEST(DeleteSourceProfiles, TheCommandRunsOnAWorkerAndTellsHowFarADeletionWithAnIdIs)
{
    test::TempDir home;
    test::CoreApp app(home.path());
    home.write("p/Preferences", "{}");
    auto const& table = command_table();
    auto const row = std::find_if(
        table.begin(), table.end(), [](CommandSpec const& c) { return c.name == "delete_source_profiles"; });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->runs_on, RunsOn::Worker);

    // A deletion of that id is running (its worker has reported the second of two folders).
    auto& board = app.context().state.deletions;
    ASSERT_TRUE(board.begin("r1", 2));
    board.set_folder("r1", 1);
    board.set_total("r1", 40);
    board.set_removed("r1", 10);
    EXPECT_EQ(*app.call("delete_progress", { { "requestId", "r1" } }),
        (json { { "folder", 1 }, { "folders", 2 }, { "removed_entries", 10 }, { "total_entries", 40 } }));
    auto twice = app.call(
        "delete_source_profiles", { { "paths", { (home / "p").string() } }, { "requestId", "r1" } });
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error(), "A deletion with the request id r1 is already running");
    EXPECT_TRUE(fs::exists(home / "p"));
    board.end("r1");

    EXPECT_EQ(*app.call("delete_source_profiles",
                  { { "paths", { (home / "p").string() } }, { "requestId", "r2" } }),
        json::array());
    EXPECT_FALSE(fs::exists(home / "p"));
    EXPECT_EQ(*app.call("delete_progress", { { "requestId", "r2" } }), json(nullptr));
}

} // namespace pellora::discovery_test
