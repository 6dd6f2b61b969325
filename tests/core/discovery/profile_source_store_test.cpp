/*
 * Checks a list of source folders kept in a JSON file: its text form, its strict parser, and a
 * store that loads the list, changes it in memory and writes it. Damaged content leads to an empty
 * list at loading, a copy beside the file and a notice that can be taken once, while a file that
 * cannot be opened blocks changes. Cases about permissions and a full disk run inside helpers and
 * hand their outcome back as one string, which the test then compares. The last test lets many
 * processes change one file at the same time.
 */
#include "core/discovery/profile_source_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

#include "tests/support/environment.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {

namespace fs = std::filesystem;

TEST(ProfileSourcesText, PrettyFormWithoutFinalLineFeed)
{
    // An empty list stays on one line. Quotes in a path are escaped, while letters outside ASCII
    // are written as plain UTF-8.
    EXPECT_EQ(profile_sources_text({}), "{\n  \"sources\": []\n}");
    EXPECT_EQ(profile_sources_text({ "/home/ann/a", "/home/ann/\"b\"", "/home/ann/\xC3\xA9t\xC3\xA9" }),
        "{\n  \"sources\": [\n    \"/home/ann/a\",\n    \"/home/ann/\\\"b\\\"\",\n    "
        "\"/home/ann/\xC3\xA9t\xC3\xA9\"\n  ]\n}");
}

TEST(ParseProfileSources, AcceptsOnlyAnObjectWithOneListOfTexts)
{
    using List = std::vector<std::string>;
    struct Case {
        char const* text;
        std::optional<List> expected;
    };
    // The list is taken whole or not at all: one number among the texts refuses it. Duplicates and
    // unknown members are accepted, and a "sources" inside another member does not count, but a
    // second one at the top level does and refuses the text. An empty list is a valid answer,
    // distinct from nullopt.
    Case const cases[] = {
        { R"({"sources": ["/a", "/b", "/a"]})", List { "/a", "/b", "/a" } },
        { R"({"version": 2, "sources": []})", List {} },
        { R"({"nested": {"sources": 1}, "sources": ["/a"]})", List { "/a" } },
        { R"({})", std::nullopt },
        { R"({"sources": ["/a"], "sources": ["/b"]})", std::nullopt },
        { R"({"sources": ["/a", 1]})", std::nullopt },
        { R"({"sources": "/a"})", std::nullopt },
        { R"(["/a"])", std::nullopt },
        { R"({"sources": ["/a"])", std::nullopt },
        { "\xEF\xBB\xBF{\"sources\": []}", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_profile_sources(c.text), c.expected);
    }
}

// The members build on each other, so home comes first, then data, then file.
struct SourceStore : ::testing::Test {
    test::TempDir home;
    fs::path data = home / ".local/share/pellora";
    fs::path file = data / "profile_sources.json";

    // Asks for the path at each load, which also makes the data folder, so a test may load before
    // anything exists there.
    ProfileSourceStore load() const { return ProfileSourceStore::load(profile_sources_file(data)); }
};

TEST_F(SourceStore, LoadsWhatIsThereAndStartsEmptyOtherwise)
{
    // A missing file is no damage: the store equals an empty one without a notice, and loading
    // does not create the file.
    EXPECT_EQ(load(), (ProfileSourceStore { file, {} }));
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));

    home.write(".local/share/pellora/profile_sources.json", R"({"sources": ["/x", "not/checked"]})");
    auto const read = load();
    // Entries are taken as they stand; a relative path or a folder that does not exist is no
    // reason to drop them.
    EXPECT_EQ(read.sources, (std::vector<std::string> { "/x", "not/checked" }));
    EXPECT_FALSE(read.notice);
}

// The copies of the sources file that were kept aside.
std::vector<fs::path> damaged_copies(fs::path const& data)
{
    std::vector<fs::path> copies;
    // With the error code, a folder that cannot be opened counts as holding no copies instead of
    // throwing.
    std::error_code ec;
    for (auto const& entry : fs::directory_iterator(data, ec)) {
        if (entry.path().filename().string().starts_with("profile_sources.json.damaged-"))
            copies.push_back(entry.path());
    }
    return copies;
}

TEST_F(SourceStore, AFileThatCannotBeReadWholeIsKeptAsideBeforeTheNextChangeAndToldOnce)
{
    std::string const list = R"({"sources": ["/home/ann/a", "/home/ann/b"]})";
    struct Case {
        char const* name;
        std::string text;
        std::string problem;
    };
    std::string const not_ours = "it is not a JSON list of folders as Pellora writes it";
    // The first three are refused as a list, the fourth as text and the last by its size, before
    // its content matters. Each must name its own problem in the notice.
    Case const cases[] = {
        { "a trailing comma", R"({"sources": ["/home/ann/a", "/home/ann/b",]})", not_ours },
        { "a byte-order mark", "\xEF\xBB\xBF" + list, not_ours },
        { "a key given twice", R"({"sources": ["/home/ann/a"], "sources": ["/home/ann/b"]})", not_ours },
        { "bytes that are not UTF-8", "{\"sources\": [\"/home/\xFF\"]}", "it is not UTF-8 text" },
        // Beyond any list a user makes; sparse, so the test writes almost nothing.
        { "a file over 64 MiB", "", "larger than 64 MiB" },
    };
    auto const folder = home.mkdir("profiles");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies of the case before would spoil the count of one below.
        for (auto const& copy : damaged_copies(data))
            fs::remove(copy);
        home.write(".local/share/pellora/profile_sources.json", c.text);
        // Empty text marks the size case: the file is stretched to 67,108,865 bytes, one more than
        // 64 MiB.
        if (c.text.empty())
            fs::resize_file(file, (std::uintmax_t { 64 } << 20) + 1);
        auto const original = test::read_file(file);

        // Loading alone already keeps the copy; no change is needed for it.
        auto store = load();
        EXPECT_TRUE(store.sources.empty());
        auto const copies = damaged_copies(data);
        ASSERT_EQ(copies.size(), 1u);
        // Compared as a plain condition, since EXPECT_EQ would print both contents on a failure,
        // here up to 64 MiB each.
        EXPECT_TRUE(test::read_file(copies[0]) == original);
        // The copy is readable and writable for its owner only, 0600.
        EXPECT_EQ(fs::status(copies[0]).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
        auto const notice = store.take_notice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->problem, c.problem);
        EXPECT_EQ(notice->copy, copies[0]);
        EXPECT_EQ(notice->message,
            "The list of source folders in " + file.string() + " is damaged (" + c.problem
                + "), so it starts empty. A copy of it was kept as " + copies[0].string() + ".");
        // Taking the notice clears it, so the same damage is not told twice by one store.
        EXPECT_FALSE(store.take_notice());

        // The next change writes the file anew, keeping no second copy of the same bytes and telling
        // nothing again.
        ASSERT_TRUE(store.add(folder.string()));
        // Only the new folder is in the file: paths that could still be made out in the damaged
        // text are not brought over.
        EXPECT_EQ(test::read_file(file), profile_sources_text({ folder.string() }));
        EXPECT_EQ(damaged_copies(data), copies);
        EXPECT_FALSE(store.take_notice());
        // A second start with the damage still there keeps no second copy either.
        home.write(".local/share/pellora/profile_sources.json", c.text);
        if (c.text.empty())
            fs::resize_file(file, (std::uintmax_t { 64 } << 20) + 1);
        // A new store has a notice of its own, and it names the copy from the first start.
        EXPECT_EQ(load().notice->copy, copies[0]);
        EXPECT_EQ(damaged_copies(data), copies);
    }
}

TEST_F(SourceStore, AFileDamagedWhileRunningIsKeptAsideBeforeTheChangeWritesIt)
{
    home.write(".local/share/pellora/profile_sources.json", R"({"sources": ["/home/ann/a"]})");
    // Loaded while the file is still good, so the store holds one entry and knows of no damage.
    auto store = load();
    ASSERT_EQ(store.sources.size(), 1u);
    // Edited by hand meanwhile, and broken.
    home.write(
        ".local/share/pellora/profile_sources.json", R"({"sources": ["/home/ann/a", "/home/ann/b",]})");
    auto const folder = home.mkdir("profiles");
    // The change looks at the file again before it writes, and so finds the damage that came after
    // loading.
    ASSERT_TRUE(store.add(folder.string()));
    auto const copies = damaged_copies(data);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::read_file(copies[0]), R"({"sources": ["/home/ann/a", "/home/ann/b",]})");
    // Here the notice comes from the change, so a caller has to ask for it after changes too, not
    // only after loading.
    auto const notice = store.take_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->copy, copies[0]);
    // The list held in memory is the one changed.
    EXPECT_EQ(store.sources, (std::vector<std::string> { "/home/ann/a", folder.string() }));
}

TEST_F(SourceStore, AFileThatCannotBeReadAtAllIsNeverReplaced)
{
    home.write(".local/share/pellora/profile_sources.json", R"({"sources": ["/home/ann/a"]})");
    auto const folder = home.mkdir("profiles");
    // Mode 0 stops ordinary users, even the owner, but not root. That is why the store runs
    // unprivileged below.
    chmod(file.c_str(), 0);
    test::give_to_unprivileged(home.path().string());
    auto const answer = test::run_unprivileged([&] {
        // Loading must leave a notice and adding must fail. Both texts go back joined by a bar,
        // and a missing notice would give an empty first half and fail the comparison.
        auto store = load();
        auto added = store.add(folder.string());
        return store.notice.value_or(SourcesNotice {}).message + "|" + (added ? "added" : added.error());
    });
    EXPECT_EQ(answer,
        "The list of source folders in " + file.string()
            + " cannot be read (Permission denied). It is left as it is, and the list cannot be changed "
              "until "
              "it can be read.|Failed to save the sources file: it cannot be read (Permission denied) and is "
              "left as it is");
    // Makes the file readable again for the check that its content is untouched.
    chmod(file.c_str(), 0600);
    EXPECT_EQ(test::read_file(file), R"({"sources": ["/home/ann/a"]})");
}

TEST_F(SourceStore, AFullDiskIsNamedInTheErrorAndTheFileIsLeftWhole)
{
    // Lies outside the data folder, so the mount over that folder does not hide it.
    auto const folder = home.mkdir("profiles");
    fs::create_directories(data);
    test::give_to_unprivileged(home.path().string());
    auto const answer = test::in_mount_namespace([&]() -> std::string {
        // A data folder on a disk of its own, filled up after the list was written.
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: a tmpfs cannot be mounted here: ") + std::strerror(errno);
        // Saved while the disk still has room; this is the list that must survive the failed
        // change.
        ProfileSourceStore store { file, { "/home/ann/a" } };
        if (!store.save())
            return "could not write the list";
        std::ofstream filler(data / "filler", std::ios::binary);
        // The disk holds at most sixteen blocks of this size. Flushing after each one brings the
        // lack of space to light at once instead of leaving data in the stream's buffer; the
        // failed stream then ends the loop.
        std::string const block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            filler.flush();
        auto added = store.add(folder.string());
        // The file lies on the disk mounted inside the namespace, so it is read here and returned
        // with the error.
        return (added ? std::string("added") : added.error()) + "|" + test::read_file(file);
    });
    // Where mounting is not possible the test is skipped; the prefix is six characters long and is
    // cut from the reason.
    if (answer.starts_with("skip: "))
        GTEST_SKIP() << answer.substr(6);
    EXPECT_EQ(answer,
        "Failed to save the sources file: No space left on device|"
            + profile_sources_text({ "/home/ann/a" }));
}

TEST_F(SourceStore, TwentyThousandSourcesLoadAndSurviveAChange)
{
    std::vector<std::string> many;
    // The fixed part of a path has 68 characters, so 20,000 of them make 1,360,000 bytes even
    // without numbers, quotes and indentation, more than the 1,048,576 of 1 MiB.
    for (int i = 0; i < 20000; ++i)
        many.push_back(
            "/home/ann/Profiles/clients/a-rather-long-folder-name-for-one-client-" + std::to_string(i));
    home.write(".local/share/pellora/profile_sources.json", profile_sources_text(many));
    // Beyond the 1 MiB that every other small file of the application is held to.
    ASSERT_GT(fs::file_size(file), 1u << 20);
    auto store = load();
    EXPECT_EQ(store.sources, many);
    EXPECT_FALSE(store.notice);
    auto const folder = home.mkdir("profiles");
    ASSERT_TRUE(store.add(folder.string()));
    // A new source goes to the end, and the order of the others is kept.
    many.push_back(folder.string());
    EXPECT_EQ(load().sources, many);
}

TEST_F(SourceStore, AddKeepsOneCanonicalEntryPerFolder)
{
    ProfileSourceStore store { file, {} };
    auto const folder = home.mkdir("src");
    auto const link = home.symlink(folder, "link");
    // The link and the final slash are resolved, so the stored text is the folder's real path.
    ASSERT_TRUE(store.add(link.string() + "/"));
    EXPECT_EQ(store.sources, std::vector<std::string> { folder.string() });
    // With the file gone, a write by the next call would show.
    fs::remove(file);
    // Another spelling of the same folder: it resolves to the stored entry, so the call succeeds
    // without changing the list.
    ASSERT_TRUE(store.add(folder.string() + "/../src"));
    EXPECT_EQ(store.sources, std::vector<std::string> { folder.string() });
    EXPECT_FALSE(fs::exists(file)) << "an unchanged list is not written";

    auto missing = store.add((home / "gone").string());
    ASSERT_FALSE(missing);
    // The path is resolved before its kind is looked at, so a missing one gets the system's reason
    // and a plain file gets an error of its own.
    EXPECT_EQ(missing.error(), "Invalid path '" + (home / "gone").string() + "': No such file or directory");
    auto const plain = home.write("file.txt").string();
    auto not_folder = store.add(plain);
    ASSERT_FALSE(not_folder);
    EXPECT_EQ(not_folder.error(), "Not a directory: " + plain);
    EXPECT_EQ(store.sources.size(), 1u);
}

TEST_F(SourceStore, RemoveMatchesTheStoredTextExactlyAndAlwaysWrites)
{
    ProfileSourceStore store { file, { "/a", "/b", "/a" } };
    // The slash makes it a different text, so nothing is removed. Paths are not resolved here,
    // unlike in add, which lets a source be removed after its folder is gone. The call still
    // writes: there was no file before, and load() now finds the list.
    ASSERT_TRUE(store.remove("/a/"));
    EXPECT_EQ(store.sources, (std::vector<std::string> { "/a", "/b", "/a" }));
    EXPECT_EQ(load(), store);
    // One call takes out both entries with this text.
    ASSERT_TRUE(store.remove("/a"));
    EXPECT_EQ(store.sources, std::vector<std::string> { "/b" });
    // Removing the last entry leaves a file with an empty list, not a missing file.
    ASSERT_TRUE(store.remove("/b"));
    EXPECT_EQ(test::read_file(file), "{\n  \"sources\": []\n}");
}

TEST_F(SourceStore, AFailedSaveKeepsTheOldFileWholeAndTheChangeInMemory)
{
    auto const folder = home.mkdir("src");
    // The extra parentheses keep the macro from splitting the braces at their commas.
    ASSERT_TRUE((ProfileSourceStore { profile_sources_file(data), { "/old" } }.save()));
    auto const before = test::read_file(file);
    test::give_to_unprivileged(home.path().string());
    // Without write permission on the folder no file can be created in it or renamed into it,
    // while the old list stays readable. Root would not be held back, hence the unprivileged run.
    chmod(file.parent_path().c_str(), 0500);
    auto const answer = test::run_unprivileged([&] {
        ProfileSourceStore store { file, { "/old" } };
        auto added = store.add(folder.string());
        // Two entries: the new folder stays in the store's memory although it was not saved.
        return (added ? std::string("saved") : added.error()) + "|" + std::to_string(store.sources.size());
    });
    EXPECT_EQ(answer, "Failed to save the sources file: Permission denied|2");
    EXPECT_EQ(test::read_file(file), before);
    // Entries of a folder can be deleted by its owner only while it is writable.
    chmod(file.parent_path().c_str(), 0700);
    // Looks for remains of the failed save; the old list must be the only file.
    std::vector<std::string> left;
    for (auto const& entry : fs::directory_iterator(file.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "profile_sources.json" });
}

// Separate processes (a second window, `pellora invoke` beside the window) change the file at the same
// time; each change is made on the file as it is under its lock, so none is lost and none comes back.
TEST_F(SourceStore, ParallelProcessesKeepEveryChange)
{
    // The invoked processes have to work on the same home that load() reads here.
    test::ScopedHome scoped(home.path().string());
    std::vector<std::string> folders;
    // Folders 0 to 19 are added first; then 0 to 9 are removed while 20 to 29 are added.
    for (int i = 0; i < 30; ++i)
        folders.push_back(home.mkdir("src/" + std::to_string(i)).string());
    auto run_all = [](std::vector<std::pair<std::string, std::string>> const& calls) {
        std::vector<std::thread> threads;
        // Sized before the threads start, so each writes to its own slot and the vector never
        // moves under them. The index is captured by value, as the loop goes on changing it.
        std::vector<test::ProcessResult> results(calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            threads.emplace_back([&, i] {
                results[i]
                    = test::invoke(calls[i].first, nlohmann::json { { "path", calls[i].second } }.dump());
            });
        }
        // All threads are joined before the results are read, and before the references they hold
        // go out of scope.
        for (auto& thread : threads)
            thread.join();
        for (auto const& result : results)
            EXPECT_EQ(result.status, 0) << result.err;
    };
    // Sorted, because the order in the file depends on which process came first.
    auto stored = [&] {
        auto list = load().sources;
        std::sort(list.begin(), list.end());
        return list;
    };

    std::vector<std::pair<std::string, std::string>> adds;
    for (int i = 0; i < 20; ++i)
        adds.emplace_back("add_source", folders[i]);
    run_all(adds);
    auto expected = std::vector<std::string>(folders.begin(), folders.begin() + 20);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored(), expected);

    // Ten removals and ten new folders at once.
    std::vector<std::pair<std::string, std::string>> mixed;
    // Removals and additions alternate, so that both kinds overlap in time.
    for (int i = 0; i < 10; ++i) {
        mixed.emplace_back("remove_source", folders[i]);
        mixed.emplace_back("add_source", folders[20 + i]);
    }
    run_all(mixed);
    // Leaves 10 to 19 from the first round and 20 to 29 from the second, twenty in all. A lost
    // change or a returning entry would make the lists differ.
    expected.assign(folders.begin() + 10, folders.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored(), expected);
}

} // namespace pellora::discovery_test
