/*
 * Clones a library profile that looks as if a browser were running on it and compares the two
 * folders entry by entry. It then checks the refusals, how a staging folder left open by another
 * clone is treated by cloning and by the app's commands, how copy names are numbered and
 * shortened, and the skip and progress hooks of the folder copy beneath. The fixture supplies a
 * temporary home, the folders derived from it and the progress record that clone_profile uses to
 * refuse a second copy of the same source.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/files/copy_dir.h"
#include "core/managed/clone_profile.h"
#include "core/managed/import_staging.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Every entry below the folder with its kind and, for files, its content.
std::map<std::string, std::string> tree(fs::path const& top)
{
    // A map sorts by path, so two trees compare equal whatever order the folders were walked in.
    std::map<std::string, std::string> entries;
    for (auto const& entry : fs::recursive_directory_iterator(top)) {
        auto const relative = fs::relative(entry.path(), top).string();
        // Links are tested first because is_directory follows them: a link to a folder would pass
        // for a folder, and a dangling one would be read as a file.
        if (entry.is_symlink())
            entries[relative] = "link";
        else if (entry.is_directory())
            entries[relative] = "folder";
        else if (entry.is_socket())
            entries[relative] = "socket";
        else
            entries[relative] = test::read_file(entry.path());
    }
    return entries;
}

// The temporary stream closes at the end of its statement, so the content is in the file when this
// returns.
void put(fs::path const& file, std::string const& content)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// Binding creates the socket's entry in the folder, and closing the descriptor leaves it there.
// ASSERT needs a function that returns void and leaves only this helper, not the test calling it.
void make_socket(fs::path const& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

struct Clone : ::testing::Test {
    // Must stay above folders, which is initialised from its path; members are built in the order
    // they are declared.
    test::TempDir home;
    AppFolders folders = test::folders_in(home.path());
    CloneProgress progress;

    // A library profile that a browser is running on: content, its lock files, and our own files.
    Profile running_profile()
    {
        // ASSERT cannot be used in a function that returns a value, so a failure here is only
        // recorded.
        auto created = create_profile("chromium", "Work", std::nullopt, folders, {});
        EXPECT_TRUE(created) << created.error();
        fs::path const folder = created->path;
        put(folder / "Default/Preferences", R"({"homepage":"x"})");
        put(folder / "Default/Local Storage/leveldb/000003.log", std::string(70000, 'z'));
        put(folder / "Local State", "{}");
        put(folder / ".parentlock", "");
        // The name alone looks like a lock. It is not among the entries left out below, so the
        // clone must contain it.
        put(folder / "Default/lock", "an extension's own file, not a browser lock");
        // The link's target is only text and names no existing file, so the entry is dangling.
        fs::create_symlink("some-host-4242", folder / "SingletonLock");
        make_socket(folder / "Default/socket");
        // Mixes what a clone keeps, such as emoji and tags, with the source's history. The
        // creation date lies far in the past so that it cannot equal the clone's own.
        auto const meta = json { { "browser", "chromium" }, { "createdAt", "2020-01-01T00:00:00+00:00" },
            { "emoji", "🦊" }, { "tags", { "a", "b" } }, { "launchCount", 7 }, { "shortcut", 3 },
            { "lastOpened", "2021-01-01T00:00:00+00:00" } };
        put(folder / ".profile-meta.json", meta.dump());
        return *created;
    }
};

TEST_F(Clone, CopiesTheContentWithoutLocksUnderANewIdAndName)
{
    auto const source = running_profile();
    auto clone = clone_profile(source.id, folders, progress);
    ASSERT_TRUE(clone) << clone.error();

    EXPECT_NE(clone->id, source.id);
    // The form of a random UUID: the third group starts with the version, 4, and the fourth with
    // 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        clone->id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(clone->path, (profiles_base_dir(folders) / clone->id).string());
    EXPECT_EQ(clone->name, "Work (copy)");
    EXPECT_EQ(clone->browser, "chromium");

    // The expectation is built from the source itself, less five entries. Each erase must return
    // 1, which proves that the entry was in the source and that its absence from the clone means
    // something.
    auto expected = tree(source.path);
    for (auto const* left_out :
        { "SingletonLock", ".parentlock", "Default/socket", ".profile-name", ".profile-meta.json" })
        EXPECT_EQ(expected.erase(left_out), 1u) << left_out;
    auto copied = tree(clone->path);
    // Name and metadata differ between the two by design, so they are taken out here and checked
    // separately. The erase also proves that the clone has its own.
    EXPECT_EQ(copied.erase(".profile-name"), 1u);
    EXPECT_EQ(copied.erase(".profile-meta.json"), 1u);
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(test::read_file(fs::path(clone->path) / ".profile-name"), "Work (copy)");

    // The look stays; the source's own history does not.
    auto const meta = json::parse(test::read_file(fs::path(clone->path) / ".profile-meta.json"));
    EXPECT_EQ(meta["emoji"], "🦊");
    EXPECT_EQ(meta["tags"], json({ "a", "b" }));
    EXPECT_EQ(meta["browser"], "chromium");
    EXPECT_EQ(meta["createdAt"], clone->created_at);
    EXPECT_NE(meta["createdAt"], "2020-01-01T00:00:00+00:00");
    for (auto const* gone : { "launchCount", "shortcut", "lastOpened" })
        EXPECT_TRUE(meta[gone].is_null()) << gone;

    // No staging folder is left, the source is untouched, and the clone is a profile of the list.
    auto listed = list_profiles(folders);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    // Folder iteration reports names that start with a dot as well, so a leftover staging folder
    // would show up here.
    for (auto const& entry : fs::directory_iterator(profiles_base_dir(folders)))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".import-")) << entry.path();
    // The record for the source is gone once the copy ends; left in place, it would block the
    // second clone below.
    EXPECT_FALSE(progress.status(source.id));

    auto again = clone_profile(source.id, folders, progress);
    ASSERT_TRUE(again) << again.error();
    // The source is still called Work and its first copy name is taken, so the number 2 is next.
    EXPECT_EQ(again->name, "Work (copy 2)");
}

TEST_F(Clone, RefusesWhatIsNotALibraryProfileAndASecondCopyAtOnce)
{
    auto const source = running_profile();
    struct Case {
        std::string id, error;
    };
    // Three kinds of refusal: an id that would lead out of the base folder, a well-formed id with
    // no profile behind it, and an empty one.
    Case const cases[] = {
        { "../x", "Invalid profile ID" },
        { "missing", "Profile not found: missing" },
        { "", "Invalid profile path" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.id);
        auto clone = clone_profile(c.id, folders, progress);
        ASSERT_FALSE(clone);
        EXPECT_EQ(clone.error(), c.error);
    }
    // Marks a copy as running without making one, which gives the refusal without a second thread.
    // The profile count of 1 then shows that nothing was created.
    ASSERT_TRUE(progress.begin(source.id));
    auto clone = clone_profile(source.id, folders, progress);
    ASSERT_FALSE(clone);
    EXPECT_EQ(clone.error(), "A copy of this profile is already being made");
    EXPECT_EQ(list_profiles(folders)->size(), 1u);
}

TEST_F(Clone, ACopyBeingMadeElsewhereKeepsItsNameAndItsFolderIsNoProfileForAnyCommand)
{
    auto const source = running_profile();
    // Another Pellora process is cloning the same profile: its staging folder holds the name it chose.
    auto const base = profiles_base_dir(folders);
    // Held until the end of the test, so the staging folder exists while the clone and all the
    // commands run.
    auto other = ImportStaging::create(base, "11111111-2222-4333-8444-555555555555");
    ASSERT_TRUE(other) << other.error();
    put(other->path() / ".profile-name", "Work (copy)");
    put(other->path() / "Default/Preferences", "{}");

    auto clone = clone_profile(source.id, folders, progress);
    ASSERT_TRUE(clone) << clone.error();
    // The staged name is not in the list of profiles yet still counts as taken; otherwise both
    // copies would end up as Work (copy).
    EXPECT_EQ(clone->name, "Work (copy 2)");

    test::CoreApp app(folders);
    auto const staged = other->path().string();
    // The staging folder's own name, passed as if it were a profile id.
    auto const id = other->path().filename().string();
    // Turns both outcomes into text. A command that succeeds is marked with "answered", so its
    // result cannot be mistaken for an expected error.
    auto const error = [&](std::string const& command, json const& args) {
        auto result = app.call(command, args);
        return result ? "answered " + result->dump() : result.error();
    };
    EXPECT_EQ(error("delete_profile", { { "id", id } }), "Invalid profile ID");
    EXPECT_EQ(error("clone_profile", { { "id", id } }), "Invalid profile ID");
    EXPECT_EQ(error("launch_profile", { { "profileId", id } }), "Invalid profile ID");
    // This command does not fail as a whole: it answers with a list of refusals, one for each
    // path. A path inside the staging folder is refused like the folder itself.
    EXPECT_EQ(error("delete_source_profiles", { { "paths", { staged } } }),
        "answered " + json::array({ "Refused to delete (a copy in progress): " + staged }).dump());
    EXPECT_EQ(error("delete_source_profiles", { { "paths", { staged + "/Default" } } }),
        "answered "
            + json::array({ "Refused to delete (a copy in progress): " + staged + "/Default" }).dump());
    EXPECT_EQ(error("launch_source_profile", { { "path", staged }, { "browser", "chrome" } }),
        "Not a profile (a copy in progress): " + staged);
    EXPECT_EQ(error("add_source", { { "path", staged } }), "Not a profile (a copy in progress): " + staged);
    // After every attempt the staged content is still as it was written.
    EXPECT_EQ(test::read_file(other->path() / "Default/Preferences"), "{}");
}

TEST(CloneName, AddsTheFirstFreeCopyNumberAndKeepsWithinTheNameLimit)
{
    EXPECT_EQ(clone_name("Work", {}), "Work (copy)");
    // Numbering starts at 2, because the plain suffix stands for the first copy.
    EXPECT_EQ(clone_name("Work", { "Work", "Work (copy)", "Work (copy 2)" }), "Work (copy 3)");
    // 250 bytes of two-byte letters: cut before the suffix without splitting a letter.
    std::string letters;
    for (int i = 0; i < 125; ++i)
        letters += "é";
    // 250 bytes plus the 7 of the suffix make 257, two over the limit of 255. Dropping one whole
    // letter gives 248 + 7 = 255.
    auto const named = clone_name(letters, {});
    EXPECT_LE(named.size(), 255u);
    EXPECT_TRUE(named.ends_with(" (copy)"));
    // With the suffix taken off, an even length means that no two-byte letter was cut in half.
    EXPECT_EQ((named.size() - 7) % 2, 0u);
}

TEST(CopyWithOptions, LeavesOutWhatTheCallerSkipsAndReportsTheBytesCopied)
{
    test::TempDir source;
    source.write("a", std::string(10, 'a'));
    source.write("skip-me", std::string(1000, 's'));
    source.write("sub/b", std::string(20, 'b'));
    source.write("sub/skip-me", std::string(30, 'c'));
    source.write("gone/c", std::string(40, 'c'));
    test::TempDir target;
    std::vector<std::uint64_t> reports;
    CopyOptions options;
    // Depth 0 means directly in the source folder, so the skip-me at the top is left out and the
    // one in sub is copied. Skipping the folder gone leaves out its content as well.
    options.skip = [](std::string const& name, unsigned, int depth) {
        return (name == "skip-me" && depth == 0) || name == "gone";
    };
    options.copied = [&](std::uint64_t bytes) { reports.push_back(bytes); };
    ASSERT_TRUE(copy_dir_recursive(source.path(), target / "copy", options));

    EXPECT_EQ(tree(target / "copy"),
        (std::map<std::string, std::string> { { "a", std::string(10, 'a') }, { "sub", "folder" },
            { "sub/b", std::string(20, 'b') }, { "sub/skip-me", std::string(30, 'c') } }));
    // One report for each of the three files copied.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // The reports are running totals: 10 + 20 + 30 = 60. The order of the files is not fixed, so
    // only the rise and the last value are checked.
    EXPECT_EQ(reports.back(), 60u);
}

} // namespace
} // namespace pellora
