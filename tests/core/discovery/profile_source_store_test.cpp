/*
 * Checks the stored list of folders that the user added as profile sources: its text form, its
 * strict parsing, and the store that loads, changes and saves it. A store holds the file's path
 * and the list in memory; add and remove change the list and write the file, except that adding a
 * known folder writes nothing. Later tests cover a folder that cannot be written and many
 * processes changing the file at once, where no change may be lost.
 */
#include "core/discovery/profile_source_store.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <thread>

#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {

namespace fs = std::filesystem;

TEST(ProfileSourcesText, PrettyFormWithoutFinalLineFeed)
{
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
    // Parsing is all or nothing: a single number among the texts refuses the whole list. Repeated
    // entries and their order are kept, unknown members are ignored, and a sources member deeper
    // down does not count as a second one. A leading byte order mark is refused.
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
        // An empty list and no value differ here: the first is a valid file without sources, the
        // second a file that cannot be used.
        EXPECT_EQ(parse_profile_sources(c.text), c.expected);
    }
}

struct SourceStore : ::testing::Test {
    test::TempDir home;
    fs::path data = home / ".local/share/pellora";
    fs::path file = data / "profile_sources.json";

    // Reads from disk on each call, so comparing with it shows what was really written.
    ProfileSourceStore load() const { return ProfileSourceStore::load(profile_sources_file(data)); }
};

TEST_F(SourceStore, LoadsWhatIsThereAndStartsEmptyOtherwise)
{
    EXPECT_EQ(load(), (ProfileSourceStore { file, {} }));
    // Loading makes the folder but not the file, which appears with the first write.
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));

    home.write(".local/share/pellora/profile_sources.json", R"({"sources": ["/x", "not/checked"]})");
    // Loading takes entries as they stand, even a relative path; it is add that checks and
    // resolves a folder.
    EXPECT_EQ(load().sources, (std::vector<std::string> { "/x", "not/checked" }));

    // A broken file starts empty and is replaced whole by the next change.
    home.write(
        ".local/share/pellora/profile_sources.json", "{\"sources\": [\"/x\"], \"sources\": []} trailing");
    auto store = load();
    EXPECT_TRUE(store.sources.empty());
    auto const folder = home.mkdir("profiles a");
    ASSERT_TRUE(store.add(folder.string()));
    // The /x from the broken text is gone: nothing is salvaged from a file that does not parse.
    EXPECT_EQ(test::read_file(file), "{\n  \"sources\": [\n    \"" + folder.string() + "\"\n  ]\n}");

    home.write(".local/share/pellora/profile_sources.json", "{\"sources\": [\"\xFF\"]}");
    EXPECT_TRUE(load().sources.empty());
}

TEST_F(SourceStore, AddKeepsOneCanonicalEntryPerFolder)
{
    ProfileSourceStore store { file, {} };
    auto const folder = home.mkdir("src");
    auto const link = home.symlink(folder, "link");
    // Both the link and the final slash are resolved, so the stored text is the real folder's
    // path.
    ASSERT_TRUE(store.add(link.string() + "/"));
    EXPECT_EQ(store.sources, std::vector<std::string> { folder.string() });
    // With the file deleted, any write by the next add would bring it back. The path ending in
    // /../src resolves to the entry already there, so add succeeds without writing, and the list
    // in memory stays although the file is gone.
    fs::remove(file);
    ASSERT_TRUE(store.add(folder.string() + "/../src"));
    EXPECT_EQ(store.sources, std::vector<std::string> { folder.string() });
    EXPECT_FALSE(fs::exists(file)) << "an unchanged list is not written";

    auto missing = store.add((home / "gone").string());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Invalid path '" + (home / "gone").string() + "': No such file or directory");
    auto const plain = home.write("file.txt").string();
    auto not_folder = store.add(plain);
    ASSERT_FALSE(not_folder);
    EXPECT_EQ(not_folder.error(), "Not a directory: " + plain);
    // Neither refused path has reached the list.
    EXPECT_EQ(store.sources.size(), 1u);
}

TEST_F(SourceStore, RemoveMatchesTheStoredTextExactlyAndAlwaysWrites)
{
    ProfileSourceStore store { file, { "/a", "/b", "/a" } };
    // The text is not resolved as in add, so "/a/" does not match "/a" and nothing is removed. The
    // call still succeeds and writes: no file existed before, and the load below finds all three
    // entries.
    ASSERT_TRUE(store.remove("/a/"));
    EXPECT_EQ(store.sources, (std::vector<std::string> { "/a", "/b", "/a" }));
    EXPECT_EQ(load(), store);
    // Removes both copies of the entry, not just the first.
    ASSERT_TRUE(store.remove("/a"));
    EXPECT_EQ(store.sources, std::vector<std::string> { "/b" });
    ASSERT_TRUE(store.remove("/b"));
    EXPECT_EQ(test::read_file(file), "{\n  \"sources\": []\n}");
}

TEST_F(SourceStore, AFailedSaveKeepsTheOldFileWholeAndTheChangeInMemory)
{
    auto const folder = home.mkdir("src");
    // Taking the path from profile_sources_file makes sure that the folder exists before the save.
    ASSERT_TRUE((ProfileSourceStore { profile_sources_file(data), { "/old" } }.save()));
    auto const before = test::read_file(file);
    test::give_to_unprivileged(home.path().string());
    // Without write permission no file can be created or renamed in the folder. Root would pass
    // over this, so the folder is handed to an ordinary user and the change is made as that user.
    chmod(file.parent_path().c_str(), 0500);
    auto const answer = test::run_unprivileged([&] {
        ProfileSourceStore store { file, { "/old" } };
        auto added = store.add(folder.string());
        return (added ? std::string("saved") : added.error()) + "|" + std::to_string(store.sources.size());
    });
    // The 2 counts /old and the new folder: the failed save does not take the addition back out of
    // memory.
    EXPECT_EQ(answer, "Permission denied|2");
    EXPECT_EQ(test::read_file(file), before);
    // Lets the folder be cleaned up again after the test.
    chmod(file.parent_path().c_str(), 0700);
    std::vector<std::string> left;
    for (auto const& entry : fs::directory_iterator(file.parent_path()))
        left.push_back(entry.path().filename().string());
    // The failed save has left no partial or helper file behind.
    EXPECT_EQ(left, std::vector<std::string> { "profile_sources.json" });
}

// Separate processes (a second window, `pellora invoke` beside the window) change the file at the same
// time; each change is made on the file as it is under its lock, so none is lost and none comes back.
TEST_F(SourceStore, ParallelProcessesKeepEveryChange)
{
    // The started processes take their home from here, so they work on the same file that load
    // reads.
    test::ScopedHome scoped(home.path().string());
    std::vector<std::string> folders;
    for (int i = 0; i < 30; ++i)
        folders.push_back(home.mkdir("src/" + std::to_string(i)).string());
    auto run_all = [](std::vector<std::pair<std::string, std::string>> const& calls) {
        std::vector<std::thread> threads;
        // Sized before the threads start, so each writes to its own slot without a lock and no
        // slot moves; the results are read only after all joins.
        std::vector<test::ProcessResult> results(calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            threads.emplace_back([&, i] {
                results[i]
                    = test::invoke(calls[i].first, nlohmann::json { { "path", calls[i].second } }.dump());
            });
        }
        for (auto& thread : threads)
            thread.join();
        for (auto const& result : results)
            EXPECT_EQ(result.status, 0) << result.err;
    };
    auto stored = [&] {
        auto list = load().sources;
        // The order in the file depends on which process came first, so both sides are sorted. As
        // text, src/10 comes before src/2, which is why the expected list needs sorting too.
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
    for (int i = 0; i < 10; ++i) {
        mixed.emplace_back("remove_source", folders[i]);
        mixed.emplace_back("add_source", folders[20 + i]);
    }
    run_all(mixed);
    // Folders 0 to 9 are removed and 20 to 29 added, so 10 to 29 remain, twenty in all.
    expected.assign(folders.begin() + 10, folders.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored(), expected);
}

} // namespace pellora::discovery_test
