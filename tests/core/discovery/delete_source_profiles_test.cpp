#include "core/discovery/delete_source_profiles.h"

#include <gtest/gtest.h>

#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace pellora::discovery_test {

namespace fs = std::filesystem;

TEST(DeleteSourceProfiles, DeletesOnlyInsideTheSafeFolders)
{
    test::TempDir home;
    test::TempDir outside; // below /tmp, outside the home folder
    test::TempDir volumes;
    test::ScopedHome scoped(home.path().string());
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
    EXPECT_EQ(delete_source_profiles_impl(paths, { volumes.path() }), expected);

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
    std::vector<fs::path> const roots { "/" };
    // Read-only checks only: /proc is its own file system on every Linux machine; a temp folder is not.
    EXPECT_TRUE(is_mount_point("/proc"));
    test::TempDir dir;
    auto const below = dir.mkdir("a/b");
    EXPECT_FALSE(is_mount_point(below));
    EXPECT_FALSE(may_delete("/proc", std::nullopt, roots, {}));
    EXPECT_TRUE(may_delete(below, std::nullopt, roots, {}));
    EXPECT_FALSE(may_delete(below, std::nullopt, roots, { dir / "a/b/" }));
    EXPECT_FALSE(may_delete(below, std::nullopt, {}, {}));
    EXPECT_TRUE(may_delete(below, dir.path(), {}, {}));
}

} // namespace pellora::discovery_test
