/*
 * Checks which folders may be deleted, first by putting questions to deletion_refusal with a
 * hand-built DeletionScope, then by running both deleting commands with home folders that must be
 * turned down. The scope holds the home folder, the volume roots, the data folder and the profile
 * library, and the answers depend on how the asked folder lies to these four. The trees are built
 * in a temp folder before the questions are put, because links and owners are read from the disk.
 */
#include "core/deletion_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/discovery/delete_source_profiles.h"
#include "core/managed/profile_library.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(DeletionRules, RefusesEveryFolderThatHoldsWhatMustStay)
{
    test::TempDir root;
    auto const home = root.mkdir("home/ann");
    auto const data = root.mkdir("home/ann/.local/share/pellora");
    auto const base = root.mkdir("home/ann/.local/share/pellora/profiles");
    auto const volumes = root.mkdir("volumes");
    root.mkdir("volumes/USB/profiles/p");
    root.mkdir("home/ann/Documents/profiles/p");
    root.mkdir("home/ann/.local/share/pellora/profiles/p1");
    root.symlink(home, "linked-home");
    // The home is given through a link while the cases use the real path. Documents/profiles/p can
    // be found inside the home only when the link is resolved before the two are compared.
    DeletionScope const scope { root / "linked-home", { volumes }, data, base };

    struct Case {
        char const* folder;
        Refusal refusal;
    };
    Case const cases[] = {
        { "home/ann/Documents/profiles/p", Refusal::None },
        { "home/ann/.local/share/pellora/profiles/p1", Refusal::None },
        { "volumes/USB/profiles/p", Refusal::None }, { "home/ann", Refusal::OutsideSafeFolders },
        { "home/ann/.local", Refusal::OutsideSafeFolders }, // holds the data folder
        { "home/ann/.local/share", Refusal::OutsideSafeFolders },
        { "home/ann/.local/share/pellora", Refusal::OutsideSafeFolders },
        { "home/ann/.local/share/pellora/profiles", Refusal::OutsideSafeFolders },
        { "home", Refusal::OutsideSafeFolders }, // holds the home folder
        { "volumes", Refusal::OutsideSafeFolders },
        { "volumes/USB", Refusal::OutsideSafeFolders }, // a volume's own root
        { "", Refusal::OutsideSafeFolders }, // holds everything
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(deletion_refusal(root / c.folder, scope), c.refusal);
    }
    // The root of the file system holds the home, the volumes and the data folder at once. The
    // call only answers a question, so nothing is deleted here.
    EXPECT_EQ(deletion_refusal("/", scope), Refusal::OutsideSafeFolders);
}

TEST(DeletionRules, TheDataFolderMayLieOutsideTheHome)
{
    test::TempDir root;
    auto const data = root.mkdir("data/pellora");
    // No volumes are given and the data folder is not below the home, so the data folder alone can
    // make a folder deletable. Below it both profiles/p1 and backup may go; the data folder
    // itself, its parent and its neighbour data/other may not.
    DeletionScope const scope { root.mkdir("home"), {}, data, data / "profiles" };
    EXPECT_EQ(deletion_refusal(root.mkdir("data/pellora/profiles/p1"), scope), Refusal::None);
    EXPECT_EQ(deletion_refusal(root.mkdir("data/pellora/backup"), scope), Refusal::None);
    EXPECT_EQ(deletion_refusal(data, scope), Refusal::OutsideSafeFolders);
    EXPECT_EQ(deletion_refusal(root / "data", scope), Refusal::OutsideSafeFolders);
    EXPECT_EQ(deletion_refusal(root.mkdir("data/other"), scope), Refusal::OutsideSafeFolders);
}

// With a home folder that is not a user's own, "inside the home folder" means nothing: every deletion is
// refused, whatever the folder, through both deleting commands.
TEST(DeletionRules, AHomeThatIsNoUsersFolderRefusesEveryDeletion)
{
    test::TempDir root;
    auto const victim = root.write("victim/Preferences", "keep me").parent_path();
    // Passed as the data home, below which app_folders adds "pellora"; p1 thus lies where
    // delete_profile looks for it.
    auto const data = root.mkdir("data");
    root.mkdir("data/pellora/profiles/p1");
    auto const file = root.write("file");
    // A folder of another user: root's own folders when the suite runs as a user, one handed to an
    // ordinary user when it runs as root.
    auto const foreign = ::geteuid() == 0 ? root.mkdir("foreign") : fs::path("/usr");
    test::give_to_unprivileged(foreign.string());

    // The first three spell the root of the file system, and "/tmp/.." does so only once it is
    // resolved. Then come a missing folder, a regular file, a relative path, a folder with another
    // owner and one that holds a volume root.
    std::string const homes[] = { "/", "//", "/tmp/..", (root / "missing").string(), file.string(),
        "relative", foreign.string(), root.path().string() /* holds the volume root below */ };
    for (auto const& home : homes) {
        SCOPED_TRACE(home);
        auto const folders = app_folders({ home, data, {}, {} });
        EXPECT_FALSE(is_user_home(home, { root / "volumes" }));
        // The message repeats the home as it was given, so "/tmp/.." appears unresolved. This
        // command reports through its list of messages, while delete_profile returns an error.
        EXPECT_EQ(delete_source_profiles_impl({ victim.string() }, folders, { root / "volumes" }),
            std::vector<std::string> { "Refused to delete (the home folder " + home
                + " is not a user's own folder): " + victim.string() });
        EXPECT_EQ(delete_profile("p1", folders, { root / "volumes" }).error(),
            "Failed to delete profile: the home folder " + home + " is not a user's own folder");
    }
    // Looked at after the loop, so one deletion under any of the homes would show here.
    EXPECT_EQ(test::read_file(victim / "Preferences"), "keep me");
    EXPECT_TRUE(fs::is_directory(data / "pellora/profiles/p1"));
    // The counterpart: an existing folder of the user's own that holds no volume root is accepted,
    // so the refusals above do not come from a check that refuses everything.
    EXPECT_TRUE(is_user_home(root.mkdir("home"), { root / "volumes" }));
    EXPECT_FALSE(is_user_home(std::nullopt, {}));
    EXPECT_EQ(home_refusal_text(std::nullopt), "no home folder is known");
}

} // namespace
} // namespace pellora
