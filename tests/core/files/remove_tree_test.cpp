/*
 * Runs remove_tree and the two commands that delete profiles on real trees in temporary folders.
 * The cases are a tree with far more levels than the process may open descriptors, paths that pass
 * through or end in a symbolic link, and folders mounted inside the tree. Work that needs fewer
 * rights or its own mounts runs in a helper that hands back a string; the expectations are checked
 * afterwards on that string and on the files left on disk.
 */
#include "core/files/remove_tree.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/discovery/delete_source_profiles.h"
#include "core/managed/profile_library.h"
#include "tests/support/core_app.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(RemoveTree, RemovesATreeFarDeeperThanTheDescriptorsAtHand)
{
    test::TempDir dir;
    dir.write("outside/precious", "keep me");
    auto const top = dir.mkdir("deep");
    test::give_to_unprivileged(dir.path().string());
    auto answer = test::run_unprivileged([&]() -> std::string {
        if (!test::make_deep_tree(top, 2100, dir / "outside"))
            return "could not build the tree";
        // One descriptor per level would run out after a few dozen levels.
        rlimit const limit { 32, 32 };
        // The tree is built before this, so only the removal has to manage with few descriptors.
        // With a limit of 32 and the three standard streams open, at most 29 are left for 2100
        // levels. The hard limit drops too, so an unprivileged process cannot raise it again.
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return "setrlimit failed";
        auto removed = remove_tree(top);
        if (!removed)
            return removed.error().text;
        // symlink_status looks at the name itself, so even a dangling link left there would count
        // as still there.
        return fs::exists(fs::symlink_status(top)) ? "still there" : "removed";
    });
    EXPECT_EQ(answer, "removed");
    EXPECT_EQ(test::read_file(dir / "outside/precious"), "keep me");
}

TEST(RemoveTree, RefusesPathsThroughLinksAndLeavesThemAlone)
{
    test::TempDir dir;
    dir.write("real/profile/Preferences", "{}");
    dir.symlink(dir / "real", "link");
    dir.symlink(dir / "real/profile", "profile-link");
    // In the first path the link is a folder on the way, in the second it is the last name.
    for (auto const& path : { dir / "link/profile", dir / "profile-link" }) {
        SCOPED_TRACE(path);
        auto removed = remove_tree(path);
        ASSERT_FALSE(removed);
        EXPECT_FALSE(removed.error().refused);
    }
    // The message names the link where the walk stopped, not the whole path that was asked for.
    EXPECT_EQ(remove_tree(dir / "link/profile").error().text,
        (dir / "link").string() + " changed while it was being deleted");
    EXPECT_EQ(test::read_file(dir / "real/profile/Preferences"), "{}");
    EXPECT_EQ(remove_tree("relative/path").error().text, "Invalid argument");
    EXPECT_EQ(remove_tree(dir / "missing").error().text, "No such file or directory");
}

// On failure errno is still the one mount set, and the caller puts it into its skip message.
bool bind(fs::path const& from, fs::path const& to)
{
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// A bind mount of a folder outside, inside a profile or as the profile itself: both deleting commands
// refuse before removing anything, on either side of the mount.
TEST(RemoveTree, NeverCrossesIntoAMountedFileSystem)
{
    test::TempDir home;
    test::TempDir outside;
    auto const folders = test::folders_in(home.path());
    auto const h = home.path().string();
    outside.write("precious", "keep me");
    home.write("src/prof/Default/Preferences", "{}");
    home.mkdir("src/prof/Default/mounted");
    home.write("src/whole/Preferences", "{}");
    home.write(".local/share/pellora/profiles/p1/.profile-name", "Work");
    home.mkdir(".local/share/pellora/profiles/p1/a/b/mounted");
    test::give_to_unprivileged(h);
    test::give_to_unprivileged(outside.path().string());

    auto answer = test::in_mount_namespace([&]() -> std::string {
        if (!bind(outside.path(), home / "src/prof/Default/mounted")
            || !bind(outside.path(), home / "src/whole")
            || !bind(outside.path(), home / ".local/share/pellora/profiles/p1/a/b/mounted"))
            return std::string("skip: bind mounts are not allowed here: ") + std::strerror(errno);
        std::string report;
        for (auto const& message :
            delete_source_profiles_impl({ h + "/src/prof", h + "/src/whole" }, folders, {}))
            report += message + "\n";
        auto deleted = delete_profile("p1", folders, {});
        report += deleted ? "deleted\n" : deleted.error() + "\n";
        return report;
    });
    // The test can only be skipped out here, so the reason travels in the answer; "skip: " is six
    // characters, which substr(6) takes off.
    if (answer.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << answer.substr(6);
    EXPECT_EQ(answer,
        "Refused to delete (a file system is mounted at " + h + "/src/prof/Default/mounted): " + h
            + "/src/prof\n" + "Refused to delete (a file system is mounted at " + h + "/src/whole): " + h
            + "/src/whole\n" + "Failed to delete profile: a file system is mounted at " + h
            + "/.local/share/pellora/profiles/p1/a/b/mounted\n");
    EXPECT_EQ(test::read_file(outside / "precious"), "keep me");
    EXPECT_EQ(test::read_file(home / "src/prof/Default/Preferences"), "{}");
    // The name file lies at the top of p1 and the mount three levels below it, so a removal that
    // met the mount only on its way down could already have taken the name.
    EXPECT_EQ(test::read_file(home / ".local/share/pellora/profiles/p1/.profile-name"), "Work");
}

} // namespace
} // namespace pellora
