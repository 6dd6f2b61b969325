/*
 * Runs batch renames on real temporary folders and compares the whole folder with what is expected
 * before, after and once undone. Most tests go through the core's calls in a fixed order: a
 * listing first, since the rename must send back the ids it gave, then the rename, then the undo.
 * Renames and undos meet in one journal in the data folder, so a second core made on the same home
 * can undo what the first one did. The crash test writes that journal by hand, and the last test
 * checks the order of steps on names alone, without a disk.
 */
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "core/rename/rename_batch.h"
#include "core/rename/rename_journal.h"
#include "core/rename/rename_order.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Each entry of the folder with its content (files) or what it is.
std::map<std::string, std::string> contents(fs::path const& folder)
{
    // A sorted map makes the comparison independent of the order in which the disk lists entries.
    // Hidden entries are included, so a temporary name such as .pellora-rename-... left behind
    // makes a comparison fail.
    std::map<std::string, std::string> found;
    for (auto const& entry : fs::directory_iterator(folder)) {
        auto const name = entry.path().filename().string();
        // Links are asked about first because is_directory follows them: a link to a folder would
        // pass for the folder, and a dangling one would be read as a file.
        if (entry.is_symlink())
            found[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            found[name] = "folder";
        else
            found[name] = test::read_file(entry.path());
    }
    return found;
}

// The test framework builds a new fixture for each test, so tests share no files. home must stay
// declared before folder, whose initializer uses it.
struct RenameOnDisk : ::testing::Test {
    test::TempDir home;
    fs::path folder = home.mkdir("photos");

    void put(std::map<std::string, std::string> const& files)
    {
        // Each stream is a temporary that closes at the end of its statement, so the content is on
        // disk before the next call looks at it.
        for (auto const& [name, content] : files)
            std::ofstream(folder / name, std::ios::binary) << content;
    }

    // The listing's ids of the named entries, as the window sends them back.
    static std::map<std::string, std::string> ids_of(json const& listing)
    {
        // Only listed entries get an id here. Names the listing merely reports as taken, such as
        // hidden ones, are absent from the map.
        std::map<std::string, std::string> ids;
        for (auto const& entry : listing["entries"])
            ids[entry["name"]] = entry["id"];
        return ids;
    }

    // Lists the folder and renames as the window does; answers the reply.
    static Result<json> rename(test::CoreApp& app, fs::path const& folder,
        std::vector<std::pair<std::string, std::string>> const& renames)
    {
        auto listing = app.call("rename_list_folder", { { "folder", folder.string() } });
        // A failed listing is handed back as the answer, so a caller may be looking at the
        // listing's error and not the rename's.
        if (!listing)
            return listing;
        auto ids = ids_of(*listing);
        // Three parallel arrays: position i of each describes one rename, so every pair must add
        // to all three, even when its old name does not exist.
        json from = json::array(), to = json::array(), id = json::array();
        for (auto const& [old_name, new_name] : renames) {
            from.push_back(old_name);
            to.push_back(new_name);
            // A name the listing lacks still gets an id, which keeps the arrays the same length
            // and lets tests send names such as "missing" or "../photos/a" to see the core's own
            // refusal.
            id.push_back(ids.contains(old_name) ? ids[old_name] : "0:0");
        }
        return app.call(
            "rename_files", { { "folder", folder.string() }, { "from", from }, { "to", to }, { "ids", id } });
    }
};

// Each case is renamed and then undone, so it checks both directions: the undo of a swap or cycle
// has to find its way around taken names just as the rename did.
TEST_F(RenameOnDisk, RunsEachBatchWithoutReplacingAnything)
{
    struct Case {
        std::string_view name;
        std::map<std::string, std::string> before;
        std::vector<std::pair<std::string, std::string>> renames;
        std::map<std::string, std::string> after;
    };
    // Contents show who moved where. In the cycle of three, A goes to b, B to c and C to a, giving
    // a=C, b=A, c=B; carried out as written, a to b would already destroy B. The chain has to
    // start at its free end: 3 to 4, then 2 to 3, then 1 to 2.
    Case const cases[] = {
        { "plain", { { "a.jpg", "A" }, { "b.jpg", "B" } }, { { "a.jpg", "x.jpg" }, { "b.jpg", "y.jpg" } },
            { { "x.jpg", "A" }, { "y.jpg", "B" } } },
        { "swap", { { "a", "A" }, { "b", "B" } }, { { "a", "b" }, { "b", "a" } },
            { { "a", "B" }, { "b", "A" } } },
        { "cycle of three", { { "a", "A" }, { "b", "B" }, { "c", "C" } },
            { { "a", "b" }, { "b", "c" }, { "c", "a" } }, { { "a", "C" }, { "b", "A" }, { "c", "B" } } },
        { "chain into a free name", { { "1", "one" }, { "2", "two" }, { "3", "three" } },
            { { "1", "2" }, { "2", "3" }, { "3", "4" } },
            { { "2", "one" }, { "3", "two" }, { "4", "three" } } },
        { "two cycles and a chain", { { "a", "A" }, { "b", "B" }, { "c", "C" }, { "d", "D" }, { "e", "E" } },
            { { "a", "b" }, { "b", "a" }, { "c", "d" }, { "d", "c" }, { "e", "f" } },
            { { "a", "B" }, { "b", "A" }, { "c", "D" }, { "d", "C" }, { "f", "E" } } },
        { "unchanged names are left", { { "a", "A" }, { "b", "B" } }, { { "a", "a" }, { "b", "c" } },
            { { "a", "A" }, { "c", "B" } } },
        { "names beyond ASCII", { { "café.txt", "C" } }, { { "café.txt", "Kaffee ☕.txt" } },
            { { "Kaffee ☕.txt", "C" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A home and a core for each case, so no journal of an earlier case can answer this one's
        // undo.
        test::TempDir where;
        auto const dir = where.mkdir("f");
        for (auto const& [name, content] : c.before)
            std::ofstream(dir / name, std::ios::binary) << content;
        test::CoreApp app(test::folders_in(where.path()));
        auto reply = rename(app, dir, c.renames);
        ASSERT_TRUE(reply) << reply.error();
        // Two different outcomes: "refused" holds problems found before anything is renamed,
        // "failed" the step at which a running batch stopped.
        EXPECT_EQ((*reply)["refused"], json::array());
        EXPECT_EQ((*reply)["failed"], nullptr);
        EXPECT_EQ(contents(dir), c.after);
        // And back.
        auto undone = app.call("undo_rename");
        ASSERT_TRUE(undone) << undone.error();
        EXPECT_EQ((*undone)["failed"], nullptr);
        EXPECT_EQ(contents(dir), c.before);
        // An undo uses up the record. Were it kept, the same batch could be offered for undoing
        // twice.
        EXPECT_EQ(app.call("last_rename").value(), nullptr);
    }
}

TEST_F(RenameOnDisk, RefusesAConflictingBatchWholeBeforeRenamingAnything)
{
    struct Case {
        std::string_view name;
        std::vector<std::pair<std::string, std::string>> renames;
        // Keyed by old name, and only for entries with a problem of their own: in "two to one
        // name", c to y is fine by itself, so it is not listed, yet it is not renamed either.
        std::map<std::string, std::string> problems;
    };
    // A target that exists is a conflict only if its holder stays. In a swap the other entry
    // leaves its name; here c to c keeps it, so a cannot have it.
    Case const cases[] = {
        { "two to one name", { { "a", "x" }, { "b", "x" }, { "c", "y" } },
            { { "a", "Another entry would be named x too" },
                { "b", "Another entry would be named x too" } } },
        { "a name that exists", { { "a", "keep" }, { "b", "z" } }, { { "a", "keep exists already" } } },
        { "a name held by an entry that keeps its name", { { "a", "c" }, { "c", "c" } },
            { { "a", "c exists already" } } },
        { "empty", { { "a", "" } }, { { "a", "The new name cannot be used: The name is empty" } } },
        { "dot", { { "a", "." } }, { { "a", "The new name cannot be used: The name cannot be . or .." } } },
        { "dot dot", { { "a", ".." } },
            { { "a", "The new name cannot be used: The name cannot be . or .." } } },
        { "slash", { { "a", "sub/x" } }, { { "a", "The new name cannot be used: The name contains /" } } },
        { "up and out", { { "a", "../x" } },
            { { "a", "The new name cannot be used: The name contains /" } } },
        { "too long", { { "a", std::string(256, 'n') } },
            { { "a", "The new name cannot be used: The name is longer than 255 bytes" } } },
        { "an old name that is a path", { { "../photos/a", "x" } },
            { { "../photos/a", "It is not a name in this folder: The name contains /" } } },
        { "gone", { { "missing", "x" } }, { { "missing", "It is no longer there" } } },
    };
    put({ { "a", "A" }, { "b", "B" }, { "c", "C" }, { "keep", "K" } });
    auto const before = contents(folder);
    // One core and one folder serve all the cases, which works only because no refused batch
    // changes anything; the comparison with `before` checks that after each.
    test::CoreApp app(home.path());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = rename(app, folder, c.renames);
        // A refused batch is still a successful reply: the problems are in its "refused" list, not
        // in the call's error.
        ASSERT_TRUE(reply) << reply.error();
        std::map<std::string, std::string> problems;
        for (auto const& refused : (*reply)["refused"])
            problems[refused["name"]] = refused["problem"];
        EXPECT_EQ(problems, c.problems);
        EXPECT_EQ((*reply)["renamed"], json::array());
        EXPECT_EQ(contents(folder), before);
    }
    // 255 bytes is the longest name there is.
    ASSERT_TRUE(rename(app, folder, { { "a", std::string(255, 'n') } }));
    // The reply alone would not prove the rename, since a refusal is a successful reply too; the
    // file has to be looked for.
    EXPECT_TRUE(fs::exists(folder / std::string(255, 'n')));
}

TEST_F(RenameOnDisk, UndoesTheLastBatchAfterARestart)
{
    put({ { "IMG_1.jpg", "1" }, { "IMG_2.jpg", "2" } });
    {
        test::CoreApp app(home.path());
        auto reply = rename(app, folder, { { "IMG_1.jpg", "Beach 1.jpg" }, { "IMG_2.jpg", "Beach 2.jpg" } });
        ASSERT_TRUE(reply) << reply.error();
        EXPECT_EQ((*reply)["renamed"], json({ "IMG_1.jpg", "IMG_2.jpg" }));
    }
    // A new start of the core: nothing in memory, only the journal in the data folder.
    test::CoreApp again(home.path());
    auto last = again.call("last_rename");
    ASSERT_TRUE(last) << last.error();
    // The core answers with the resolved path, so the expected one is resolved as well; a
    // temporary folder reached through a link would differ otherwise.
    EXPECT_EQ((*last)["folder"], fs::canonical(folder).string());
    EXPECT_EQ((*last)["count"], 2);
    EXPECT_EQ((*last)["renamed"], 2);
    EXPECT_EQ((*last)["state"], "finished");
    auto undone = again.call("undo_rename");
    ASSERT_TRUE(undone) << undone.error();
    EXPECT_EQ((*undone)["restored"], 2);
    EXPECT_EQ(contents(folder),
        (std::map<std::string, std::string> { { "IMG_1.jpg", "1" }, { "IMG_2.jpg", "2" } }));
    auto twice = again.call("undo_rename");
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error(), "There is no rename to undo");
}

TEST_F(RenameOnDisk, RefusesAnEntryReplacedBetweenThePreviewAndTheRename)
{
    put({ { "a", "A" }, { "b", "B" } });
    test::CoreApp app(home.path());
    auto listing = app.call("rename_list_folder", { { "folder", folder.string() } });
    ASSERT_TRUE(listing) << listing.error();
    auto ids = ids_of(*listing);
    // Another program puts a new file in place of "a"; the old one stays open so its inode is not reused.
    int const old_a = ::open((folder / "a").c_str(), O_RDONLY);
    // A new file is renamed over "a" because writing into "a" would keep its inode, and the entry
    // would still be the one that was listed.
    std::ofstream(folder / "new", std::ios::binary) << "other";
    fs::rename(folder / "new", folder / "a");
    auto reply = app.call("rename_files",
        { { "folder", folder.string() }, { "from", { "a", "b" } }, { "to", { "x", "y" } },
            { "ids", { ids["a"], ids["b"] } } });
    ::close(old_a);
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ((*reply)["refused"],
        json::parse(R"([{"name":"a","problem":"It was replaced or changed since the preview"}])"));
    // "b" had not changed, but one refused entry holds back the whole batch.
    EXPECT_EQ(contents(folder), (std::map<std::string, std::string> { { "a", "other" }, { "b", "B" } }));
}

TEST_F(RenameOnDisk, RenamesALinkItselfAndNeverWhatItPointsTo)
{
    put({ { "target", "T" } });
    fs::create_symlink("target", folder / "link");
    fs::create_symlink("/nowhere", folder / "dangling");
    test::CoreApp app(home.path());
    auto listing = app.call("rename_list_folder", { { "folder", folder.string() } });
    ASSERT_TRUE(listing) << listing.error();
    // The link is listed although its target does not exist, so the listing must describe the
    // entry itself without following it.
    EXPECT_EQ((*listing)["entries"][0],
        json::parse(R"({"name":"dangling","id":")" + ids_of(*listing)["dangling"] + R"(","kind":"link"})"));
    ASSERT_TRUE(rename(app, folder, { { "link", "renamed-link" }, { "dangling", "still-dangling" } }));
    // The text inside each link is unchanged and "target" keeps its name; following the link would
    // have moved that file instead.
    EXPECT_EQ(contents(folder),
        (std::map<std::string, std::string> {
            { "renamed-link", "-> target" }, { "still-dangling", "-> /nowhere" }, { "target", "T" } }));
}

TEST_F(RenameOnDisk, UndoesABatchCutShortByACrash)
{
    put({ { "a", "A" }, { "b", "B" }, { "c", "C" } });
    test::CoreApp app(home.path());
    auto listing = app.call("rename_list_folder", { { "folder", folder.string() } });
    ASSERT_TRUE(listing);
    auto ids = ids_of(*listing);
    // A swap and a plain rename, recorded; the process then dies after two steps, the second done on disk
    // but not yet recorded: the swap's first entry sits at its temporary name.
    std::vector<RenameRequest> requests { { "a", "b", ids["a"] }, { "b", "a", ids["b"] },
        { "c", "d", ids["c"] } };
    // A fixed temporary name lets the test look for it on disk afterwards.
    auto steps = order_renames(requests, [] { return std::string(".pellora-rename-000000000000"); });
    // Three requests give four steps: the swap needs one extra step through the temporary name,
    // while c to d goes straight.
    ASSERT_EQ(steps.size(), 4);
    struct stat info { };
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The journal names the folder both by path and by device and inode, and starts with no steps
    // done.
    RenameJournal journal { fs::canonical(folder).string(),
        std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino), "2027-01-01T00:00:00+00:00",
        requests, steps, 0, RenameJournal::End::Interrupted };
    auto file = rename_journal_file(app.folders().data);
    // The plan is on disk before the first file moves, so a crash at any later point leaves
    // something to undo from.
    auto record = start_rename_journal(file, journal);
    ASSERT_TRUE(record) << record.error();
    std::size_t carried = 0;
    for (auto const& step : steps) {
        fs::rename(folder / step.from, folder / step.to);
        // Leaving before the record is written puts the journal at one step done and the disk at
        // two. The undo therefore cannot go by the recorded count alone.
        if (++carried == 2)
            break;
        record_steps_done(record->get(), carried);
    }
    record->close();
    ASSERT_TRUE(fs::exists(folder / ".pellora-rename-000000000000"));

    // Both cores are made from the same home, so this one finds the journal that was written in
    // the first one's data folder.
    test::CoreApp after_crash(home.path());
    EXPECT_EQ(after_crash.call("last_rename").value()["state"], "interrupted");
    auto refused = rename(after_crash, folder, { { "c", "e" } });
    // Here the call itself fails, unlike a batch with bad names, which gets a reply listing them.
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The last rename was cut short; undo it before renaming again");
    auto undone = after_crash.call("undo_rename");
    ASSERT_TRUE(undone) << undone.error();
    EXPECT_EQ((*undone)["failed"], nullptr);
    EXPECT_EQ(
        contents(folder), (std::map<std::string, std::string> { { "a", "A" }, { "b", "B" }, { "c", "C" } }));
}

TEST_F(RenameOnDisk, StopsAtTheFirstFailureWithTheSystemsTextAndUndoesWhatWasDone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    // A shared folder (sticky, like /tmp) where the user may rename only their own files.
    ::chmod(home.path().c_str(), 0755);
    ::chmod(folder.c_str(), 01777);
    // Root makes all three files, and only the two "mine" ones are handed over below. The folder
    // must stay root's too: in a sticky folder its owner may rename anything, so giving it away
    // would let "theirs" be renamed.
    put({ { "mine-1", "1" }, { "theirs", "T" }, { "mine-2", "2" } });
    test::give_to_unprivileged((folder / "mine-1").string());
    test::give_to_unprivileged((folder / "mine-2").string());
    // The user needs a data folder of their own to write the journal, since the home still belongs
    // to root.
    auto const data = home.mkdir("data");
    test::give_to_unprivileged(data.string());
    auto answer = test::run_unprivileged([&] {
        test::CoreApp app(app_folders({ home.path(), data, {}, {} }));
        auto reply = rename(app, folder, { { "mine-1", "a" }, { "theirs", "b" }, { "mine-2", "c" } });
        // Errors come back as text because the ASSERT macros cannot be used in a function that
        // returns a value; a failure then shows up in the comparison below.
        if (!reply)
            return reply.error();
        auto undone = app.call("undo_rename");
        return reply->dump() + "\n" + (undone ? undone->dump() : undone.error());
    });
    // mine-1 is renamed, theirs fails, and mine-2 is not tried, so "total" is 3 for the batch but
    // 1 for the undo, which counts only what was carried out. The replies are compared as text, so
    // the order of their keys matters.
    EXPECT_EQ(answer,
        R"({"total":3,"renamed":["mine-1"],"refused":[],"failed":{"from":"theirs","to":"b","error":"Operation not permitted"},"aside":[]})"
        "\n"
        R"({"folder":")"
            + fs::canonical(folder).string() + R"(","total":1,"restored":1,"failed":null})");
    EXPECT_EQ(contents(folder),
        (std::map<std::string, std::string> { { "mine-1", "1" }, { "mine-2", "2" }, { "theirs", "T" } }));
}

TEST_F(RenameOnDisk, ListsChosenFilesOfOneCheckedFolder)
{
    put({ { "a.jpg", "A" }, { "b.jpg", "B" }, { ".hidden", "H" } });
    test::CoreApp app(home.path());
    auto const canonical = fs::canonical(folder).string();
    auto listing
        = app.call("rename_list_files", { { "paths", { canonical + "/b.jpg", canonical + "/.hidden" } } });
    ASSERT_TRUE(listing) << listing.error();
    EXPECT_EQ((*listing)["folder"], canonical);
    EXPECT_EQ((*listing)["entries"].size(), 2);
    // The first path sent comes first, although .hidden sorts before b.jpg by its bytes. A hidden
    // file is listed when it is chosen by name.
    EXPECT_EQ((*listing)["entries"][0]["name"], "b.jpg");
    // What is in the folder but was not chosen: names a new name could collide with.
    EXPECT_EQ((*listing)["taken"], json({ "a.jpg" }));
    EXPECT_EQ((*listing)["longest_name"], 255);

    auto whole = app.call("rename_list_folder", { { "folder", folder.string() } });
    ASSERT_TRUE(whole);
    EXPECT_EQ((*whole)["entries"].size(), 2) << "hidden entries are not listed";
    // A hidden entry is not offered for renaming, but its name is still occupied.
    EXPECT_EQ((*whole)["taken"], json({ ".hidden" }));

    struct Case {
        std::string_view name;
        json paths;
        std::string error;
    };
    test::TempDir outside;
    // Several cases depend on the order of the checks: home/x does not exist either, yet the
    // answer is about two folders. The file outside the home does exist, so it is refused for
    // where it lies and not as missing.
    Case const cases[] = {
        { "none", json::array(), "No files were chosen" },
        { "two folders", { canonical + "/a.jpg", home.path().string() + "/x" },
            "The chosen files must all be in one folder" },
        { "relative", { "photos/a.jpg" }, "photos/a.jpg is not an absolute path to a file" },
        { "a folder's path", { canonical + "/" }, canonical + "/ is not an absolute path to a file" },
        { "dot dot", { canonical + "/.." }, canonical + "/.. is not an absolute path to a file" },
        { "missing", { canonical + "/c.jpg" }, "c.jpg does not exist" },
        { "outside the home folder", { outside.write("x").string() },
            "Path must be within home directory or mounted volumes" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = app.call("rename_list_files", { { "paths", c.paths } });
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), c.error);
    }
    // The length 3 keeps the zero byte and the y after it; without it the string would end at "x"
    // and be an ordinary name. Such a name fails the whole call, whereas one with a slash is
    // listed under "refused".
    auto nul = app.call("rename_files",
        { { "folder", canonical }, { "from", { "a.jpg" } }, { "to", { std::string("x\0y", 3) } },
            { "ids", { "1:1" } } });
    ASSERT_FALSE(nul);
    EXPECT_NE(nul.error().find("NUL"), std::string::npos) << nul.error();
}

TEST(RenameOrder, BreaksEveryCycleThroughOneTemporaryName)
{
    // The ids stay empty because only the names matter for the order.
    std::vector<RenameRequest> requests;
    // A cycle of 5, a swap and a chain of 3 into a free name, in mixed order.
    for (auto [from, to] : std::vector<std::pair<std::string, std::string>> { { "c1", "c2" }, { "s1", "s2" },
             { "c2", "c3" }, { "k1", "k2" }, { "c3", "c4" }, { "c4", "c5" }, { "k2", "k3" }, { "s2", "s1" },
             { "c5", "c1" }, { "k3", "k4" } })
        requests.push_back({ from, to, "" });
    int temporaries = 0;
    auto steps = order_renames(requests, [&] { return "t" + std::to_string(++temporaries); });
    // One for the cycle of five and one for the swap; the chain needs none, as k3 can move to the
    // free k4 first. Ten requests thus become twelve steps.
    EXPECT_EQ(temporaries, 2);
    EXPECT_EQ(steps.size(), requests.size() + 2);
    // Played out on a set of names: no step ever goes to a taken name, and every entry ends where asked.
    std::map<std::string, std::string> at; // name -> who sits there
    // Each value stays the entry's first name while its key moves. A swap might go s1 to t1, s2 to
    // s1, t1 to s2, which leaves "s1" sitting at s2, as asked.
    for (auto const& r : requests)
        at[r.from] = r.from;
    for (auto const& step : steps) {
        ASSERT_TRUE(at.contains(step.from)) << step.from;
        ASSERT_FALSE(at.contains(step.to)) << step.from << " -> " << step.to;
        at[step.to] = at[step.from];
        at.erase(step.from);
    }
    for (auto const& r : requests)
        EXPECT_EQ(at[r.to], r.from);
}

} // namespace
} // namespace pellora
