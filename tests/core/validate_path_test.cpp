/*
 * Runs validate_path on real folders and links in a temporary tree, and checks the lists of volume
 * roots. A path passes when it names an existing folder that, once links and dots are resolved,
 * lies in the home folder, a volume root or the data folder; the answer is then the resolved path,
 * otherwise an error text. Tests that need another home or data folder replace the fixture's
 * folders before the call.
 */
#include "core/validate_path.h"

#include <gtest/gtest.h>

#include "core/files/path_within.h"
#include "platform/current_os.h"
#include "platform/volumes.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Members are initialised in the order they are declared, so root has to come before home, and
// home before folders.
struct ValidatePath : ::testing::Test {
    test::TempDir root;
    fs::path home = root.mkdir("home/ann");
    AppFolders folders = test::folders_in(home);
};

TEST_F(ValidatePath, RefusesWithTheFirstRuleThatFails)
{
    root.write("home/ann/file.txt", "x");
    // As a string, the path of ann2 begins with the path of ann, so a check that compared
    // characters instead of whole path components would let it in.
    root.mkdir("home/ann2/x");
    root.mkdir("elsewhere/x");
    // The link itself exists but its target is never made, so the path must be refused as missing
    // rather than as lying outside.
    root.symlink(root / "home/ann/nowhere", "home/ann/dangling");
    std::vector<fs::path> const volumes = { root / "volumes" };

    struct Case {
        std::string name, path, error;
    };
    // In the dot-dot case home/ann/../ann2 leads to home/ann2, which was made above, so the
    // refusal comes from the containment rule and not from the check that the path exists.
    std::string const h = home.string();
    std::string const r = root.path().string();
    Case const cases[] = {
        { "empty", "", "Path cannot be empty" },
        { "missing", h + "/missing", "Path does not exist: " + h + "/missing" },
        { "tilde is not expanded", "~/x", "Path does not exist: ~/x" },
        { "dangling link", h + "/dangling", "Path does not exist: " + h + "/dangling" },
        { "a file", h + "/file.txt", "Path is not a valid directory: " + h + "/file.txt" },
        { "sibling of home sharing its prefix", r + "/home/ann2/x",
            "Path must be within home directory or mounted volumes" },
        { "outside", r + "/elsewhere/x", "Path must be within home directory or mounted volumes" },
        { "dot-dot out of home", h + "/../ann2", "Path must be within home directory or mounted volumes" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = validate_path(c.path, folders, volumes);
        // An assertion, since the next line reads the error, which a successful result does not
        // have. It ends the whole test, so later cases do not run after a wrongly accepted path.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
}

TEST_F(ValidatePath, ReturnsTheCanonicalFolderInsideHomeOrAVolume)
{
    auto target = root.mkdir("home/ann/Profiles/real");
    root.symlink(target, "home/ann/link");
    auto volume_folder = root.mkdir("volumes/Disk/profiles");
    std::vector<fs::path> const volumes = { root / "volumes" };

    EXPECT_EQ(validate_path(home.string(), folders, volumes).value(), home);
    // The dot component and the trailing slash must both be gone from the answer, as it is
    // compared with the plain path of the folder.
    EXPECT_EQ(validate_path(home.string() + "/Profiles/./real/", folders, volumes).value(), target);
    EXPECT_EQ(validate_path(home.string() + "/link", folders, volumes).value(), target);
    EXPECT_EQ(validate_path(volume_folder.string(), folders, volumes).value(), volume_folder);
    // The volumes folder itself counts as inside it.
    EXPECT_EQ(validate_path((root / "volumes").string(), folders, volumes).value(), root / "volumes");
}

TEST_F(ValidatePath, ALinkFromHomeToOutsideIsRefused)
{
    auto outside = root.mkdir("elsewhere/target");
    root.symlink(outside, "home/ann/escape");
    // With no volumes given, the link's own place inside home is the only thing that could admit
    // it; the folder it leads to must decide instead.
    auto result = validate_path(home.string() + "/escape", folders, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Path must be within home directory or mounted volumes");
}

TEST_F(ValidatePath, AHomeReachedThroughALinkStillCounts)
{
    // Here the configured home is the link and the expected answer is the real path. Resolving
    // only the requested path would give home/ann/inner, which does not lie under linked-home, so
    // home has to be resolved as well.
    auto link_home = root.symlink(home, "linked-home");
    folders = test::folders_in(link_home);
    auto inner = root.mkdir("home/ann/inner");
    EXPECT_EQ(validate_path((link_home / "inner").string(), folders, {}).value(), inner);
}

TEST_F(ValidatePath, TheDataFolderCountsWhereverItLies)
{
    // Managed profiles live in the data folder; with XDG_DATA_HOME outside the home folder they must
    // still pass, and only they: the data folder's neighbours stay outside.
    folders = app_folders({ home, root / "data", {}, {} });
    auto profile = root.mkdir("data/pellora/profiles/p1");
    auto neighbour = root.mkdir("data/other");
    EXPECT_EQ(validate_path(profile.string(), folders, {}).value(), profile);
    auto result = validate_path(neighbour.string(), folders, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Path must be within home directory or mounted volumes");
}

TEST_F(ValidatePath, WithoutAHomeOnlyVolumesAndTheDataFolderCount)
{
    // The home folder still exists on disk; it is refused below only because the folders no longer
    // name it.
    folders = app_folders({ std::nullopt, root / "data", {}, {} });
    auto const profile = root.mkdir("data/pellora/profiles/p1");
    EXPECT_EQ(validate_path(profile.string(), folders, {}).value(), profile);
    auto result = validate_path(home.string(), folders, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Path must be within home directory or mounted volumes");
}

// What the path check and the deletion rules take from any system's volume roots.
TEST(VolumeRoots, EachSystemsRootsAreDistinctAbsoluteFoldersNoneInsideAnother)
{
    // Both systems' lists are checked whichever system the tests run on; only the last expectation
    // depends on the current one.
    for (auto const& roots : { platform::volume_roots_linux(), platform::volume_roots_macos() }) {
        ASSERT_FALSE(roots.empty());
        for (auto const& root : roots) {
            SCOPED_TRACE(root.string());
            EXPECT_TRUE(root.is_absolute());
            EXPECT_EQ(root, root.lexically_normal());
            // A path ending in a slash has an empty filename, and so does the root folder, so this
            // one check rules out both.
            EXPECT_TRUE(root.has_filename()) << "no trailing slash, and never / itself";
            for (auto const& other : roots) {
                // Skips the entry by its address and not by its value, so a root listed twice is
                // still compared with its twin.
                if (&other != &root)
                    EXPECT_FALSE(is_within(root, other)) << root << " lies inside " << other;
            }
        }
    }
    EXPECT_EQ(platform::volume_roots(),
        platform::kCurrentOs == platform::Os::MacOs ? platform::volume_roots_macos()
                                                    : platform::volume_roots_linux());
}

} // namespace
} // namespace pellora
