/*
 * Checks how the app's folders follow from environment values, and that asking for the profiles
 * folder creates it. An environment snapshot goes into app_folders, which yields a set of paths;
 * profiles_base_dir takes such a set and works on the disk. The tests after the first pass in
 * hand-made folder sets or environments, so their expected paths do not hang on the process's
 * variables.
 */
#include "core/managed/profiles_base_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_dirs.h"
#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The one place where the process's environment is read: every folder follows from it, nothing is made.
TEST(AppFolders, OneEnvironmentDecidesEveryFolder)
{
    test::TempDir home;
    test::ScopedHome scoped(home.path().string());
    auto folders = app_folders(platform::current_environment());
    EXPECT_EQ(folders, test::folders_in(home.path()));
    EXPECT_EQ(folders.profiles_base, home / ".local/share/pellora/profiles");

    test::ScopedEnv xdg;
    xdg.set("XDG_DATA_HOME", (home / "data").string()).set("XDG_CONFIG_HOME", (home / "cfg").string());
    // The earlier result came from a snapshot taken before the XDG variables were set, so both
    // steps are repeated.
    folders = app_folders(platform::current_environment());
    EXPECT_EQ(folders.home, home.path());
    EXPECT_EQ(folders.data, home / "data/pellora");
    EXPECT_EQ(folders.profiles_base, home / "data/pellora/profiles");
    EXPECT_EQ(folders.chrome_data.front().folder, home / "cfg/google-chrome");
    EXPECT_EQ(folders.firefox_family.front().folder, home / "cfg/mozilla/firefox");
    EXPECT_TRUE(fs::is_empty(home.path()));

    // An empty HOME counts as unset: the user database's entry decides.
    test::ScopedEnv empty_home("HOME", "");
    // The XDG variables are still set here, which does not matter because only home is compared.
    EXPECT_EQ(app_folders(platform::current_environment()).home, fs::path(getpwuid(geteuid())->pw_dir));
}

TEST(ProfilesBaseDir, IsCreatedWithItsParents)
{
    test::TempDir home;
    // The home starts empty, so one call has to make four levels: .local, share, pellora and
    // profiles.
    auto base = profiles_base_dir(test::folders_in(home.path()));
    EXPECT_EQ(base, home / ".local/share/pellora/profiles");
    EXPECT_TRUE(fs::is_directory(base));
}

TEST(ProfilesBaseDir, AFolderThatCannotBeCreatedIsStillReturned)
{
    test::TempDir home;
    test::give_to_unprivileged(home.path().string());
    // Mode 0500 lets the owner list and enter the folder but not add to it. Root ignores these
    // bits, hence the unprivileged call below.
    chmod(home.path().c_str(), 0500);
    auto answer
        = test::run_unprivileged([&] { return profiles_base_dir(test::folders_in(home.path())).string(); });
    EXPECT_EQ(answer, (home / ".local/share/pellora/profiles").string());
    // .local is the first missing parent, so its absence shows that not even part of the path was
    // made.
    EXPECT_FALSE(fs::exists(home / ".local"));
}

TEST(AppDataDir, FollowsEachPlatformsRule)
{
    platform::FolderEnvironment env { "/home/ann", std::nullopt, std::nullopt, std::nullopt };
    EXPECT_EQ(platform::app_data_dir_macos(env), "/home/ann/Library/Application Support/com.pellora.Pellora");
    EXPECT_EQ(platform::app_data_dir_linux(env), "/home/ann/.local/share/pellora");
    // XDG_DATA_HOME replaces the whole /home/ann/.local/share part; only the pellora folder is
    // appended.
    env.xdg_data_home = "/data";
    EXPECT_EQ(platform::app_data_dir_linux(env), "/data/pellora");
    // Without a home the answer is a relative path, which resolves against the working directory.
    platform::FolderEnvironment no_home {};
    EXPECT_EQ(platform::app_data_dir_macos(no_home), ".pellora");
    EXPECT_EQ(platform::app_data_dir_linux(no_home), ".pellora");
}

} // namespace
} // namespace pellora
