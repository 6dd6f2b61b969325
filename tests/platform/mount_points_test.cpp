/*
 * Checks the mount table's parser on fixed text and on the running system, and that an open
 * folder's path is asked of the system afresh.
 */
#include "platform/mount_points.h"

#include <algorithm>
#include <fcntl.h>

#include <gtest/gtest.h>

#include "platform/folder_handle.h"
#include "tests/support/temp_dir.h"

namespace pellora::platform {
namespace {

namespace fs = std::filesystem;

TEST(MountPoints, ReadsTheMountPointOfEachLineWithItsEscapesUndone)
{
    auto const table = "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/root rw\n"
                       "25 22 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw\n"
                       "40 25 0:30 /sub /media/My\\040Disk\\011x\\134y rw - vfat /dev/sdb1 rw\n"
                       "41 22 0:31 / /home/a\\\\b\\04 rw - tmpfs none rw\n"
                       "garbage\n"
                       "\n";
    std::vector<fs::path> const expected = { "/", "/dev", "/media/My Disk\tx\\y", "/home/a\\\\b\\04" };
    EXPECT_EQ(mount_points_in_mountinfo(table), expected);
}

TEST(MountPoints, ThisSystemListsItsRootAndProc)
{
    auto const points = mount_points();
    ASSERT_TRUE(points) << points.error().message();
    EXPECT_NE(std::ranges::find(*points, fs::path("/")), points->end());
    EXPECT_NE(std::ranges::find(*points, fs::path("/proc")), points->end());
}

TEST(FolderHandle, TheSystemTellsWhereAnOpenFolderLiesAfterItWasMoved)
{
    test::TempDir dir;
    dir.mkdir("a/b");
    auto folder = open_folder(AT_FDCWD, (dir / "a/b").c_str());
    ASSERT_TRUE(folder);
    // Made canonical because the temporary folder may itself be reached through a link.
    EXPECT_EQ(path_of(folder->get()).value(), fs::canonical(dir / "a/b"));
    fs::rename(dir / "a", dir / "c");
    EXPECT_EQ(path_of(folder->get()).value(), fs::canonical(dir / "c/b"));
    fs::remove(dir / "c/b");
    // The handle is still open, but the folder no longer has a path to report.
    EXPECT_EQ(path_of(folder->get()).error(), std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace pellora::platform
