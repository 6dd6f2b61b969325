#include "core/managed/profiles_base_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/app_dirs.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(ProfilesBaseDir, IsCreatedInsideTheLinuxDataFolder)
{
    test::TempDir home;
    test::ScopedHome scoped(home.path().string());
    auto base = profiles_base_dir();
    EXPECT_EQ(base, home / ".local/share/pellora/profiles");
    EXPECT_TRUE(fs::is_directory(base));

    test::ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    EXPECT_EQ(profiles_base_dir(), home / "data/pellora/profiles");
}

TEST(ProfilesBaseDir, AFolderThatCannotBeCreatedIsStillReturned)
{
    test::TempDir home;
    test::give_to_unprivileged(home.path().string());
    chmod(home.path().c_str(), 0500);
    test::ScopedHome scoped(home.path().string());
    auto answer = test::run_unprivileged([] { return profiles_base_dir().string(); });
    EXPECT_EQ(answer, (home / ".local/share/pellora/profiles").string());
    EXPECT_FALSE(fs::exists(home / ".local"));
}

TEST(AppDataDir, FollowsEachPlatformsRule)
{
    platform::FolderEnvironment env { "/home/ann", std::nullopt, std::nullopt, std::nullopt };
    EXPECT_EQ(platform::app_data_dir_macos(env), "/home/ann/Library/Application Support/com.pellora.Pellora");
    EXPECT_EQ(platform::app_data_dir_linux(env), "/home/ann/.local/share/pellora");
    env.xdg_data_home = "/data";
    EXPECT_EQ(platform::app_data_dir_linux(env), "/data/pellora");
    platform::FolderEnvironment no_home {};
    EXPECT_EQ(platform::app_data_dir_macos(no_home), ".pellora");
    EXPECT_EQ(platform::app_data_dir_linux(no_home), ".pellora");
}

} // namespace
} // namespace pellora
