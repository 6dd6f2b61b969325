/*
 * Exercises the SQLite stores in which Firefox keeps the members of a profile group, on real
 * database files in a temporary home. A store's id is turned into a path, the path is read into
 * members, and the listing puts those members in place of the group's entry in profiles.ini. Other
 * tests hold the store locked, put something else in its place, or remove a member and look at the
 * backup.
 */
#include "core/discovery/profile_group_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "core/discovery/firefox_profiles.h"
#include "tests/support/group_store.h"
#include "tests/support/temp_dir.h"

namespace pellora::discovery_test {
namespace {

namespace fs = std::filesystem;

// The members build on each other in this order. `data` creates the ff folder, while `store` is
// only a path, so each test decides what stands there.
struct GroupStore : ::testing::Test {
    test::TempDir home;
    fs::path const data = home.mkdir("ff");
    fs::path const store = data / "Profile Groups/0299ae6c.sqlite";
};

TEST_F(GroupStore, StoreIdsAreFileNamesOnly)
{
    EXPECT_EQ(profile_group_store_path(data, "0299ae6c"), store);
    // An id with a slash or a dot is refused, so the path cannot leave the Profile Groups folder.
    for (auto const* id : { "", "../x", "a/b", "a.b", ".." })
        EXPECT_EQ(profile_group_store_path(data, id), std::nullopt) << id;
    // The letter "a" is allowed, so it is the length of 65 that is refused.
    EXPECT_EQ(profile_group_store_path(data, std::string(65, 'a')), std::nullopt);
}

TEST_F(GroupStore, ReadsTheMembersInPlaceAndFromACopyWhileTheStoreIsHeld)
{
    // The rows go in as 2, 1, 3 and are expected as 1, 2, 3: members come back sorted by id.
    ASSERT_TRUE(test::make_group_store(store,
        { { 2, "b.Profile 1", "Profile 1" }, { 1, "a.Work", "Original profile" },
            { 3, "/abs/p", "Elsewhere" } }));
    std::vector<ProfileGroupMember> const members { { 1, "a.Work", "Original profile" },
        { 2, "b.Profile 1", "Profile 1" }, { 3, "/abs/p", "Elsewhere" } };
    auto read = read_profile_group_store(store);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, members);
    EXPECT_EQ(member_folder(data, members[1]), data / "b.Profile 1");
    EXPECT_EQ(member_folder(data, members[2]), "/abs/p");

    // A writer holding the store in exclusive mode, with a change only its log has: the copy has it.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
    // Turning off the automatic checkpoint leaves the rename in the log. Exclusive mode must be
    // set before the empty transaction: that transaction takes the lock, and the mode keeps it
    // after COMMIT.
    ASSERT_EQ(sqlite3_exec(holder,
                  "PRAGMA wal_autocheckpoint = 0; UPDATE Profiles SET name = 'Renamed' WHERE id = 2;"
                  "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(("file:" + store.string() + "?mode=ro").c_str(), &reader,
                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
        SQLITE_OK);
    // Proves the set-up: an ordinary read-only connection is turned away, so the read that follows
    // cannot succeed in place.
    EXPECT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM Profiles", nullptr, nullptr, nullptr), SQLITE_BUSY)
        << "the store can still be read in place";
    sqlite3_close(reader);
    auto const before = fs::last_write_time(store);
    read = read_profile_group_store(store);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ((*read)[1].name, "Renamed");
    EXPECT_EQ(fs::last_write_time(store), before) << "the store itself was written";
    // Closed only after the time check. Closing the last connection can move the log into the
    // store and change its time.
    sqlite3_close(holder);
}

TEST_F(GroupStore, RefusesWhatIsNoStore)
{
    EXPECT_FALSE(read_profile_group_store(store));
    fs::create_directories(store.parent_path());
    // Opening a pipe that has no writer would block, so the file's type has to be checked before
    // it is opened.
    ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
    EXPECT_EQ(read_profile_group_store(store).error(), "0299ae6c.sqlite is not a regular file");
    // The pipe must go first, or the write below would wait for a reader.
    fs::remove(store);
    home.write("ff/Profile Groups/0299ae6c.sqlite", "not a database");
    EXPECT_FALSE(read_profile_group_store(store));

    // A view in place of the table would run whatever the file defines; it is never read.
    fs::remove(store);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The recursion has no end condition, so selecting from this view would never finish.
    ASSERT_EQ(sqlite3_exec(db,
                  "CREATE VIEW Profiles AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                  "SELECT i AS id, 'p' AS path, 'n' AS name FROM n",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(read_profile_group_store(store).error(), "the store has no Profiles table");
}

TEST_F(GroupStore, RemovingAMemberKeepsABackupOfTheWholeStore)
{
    ASSERT_TRUE(test::make_group_store(
        store, { { 1, "a.Work", "Original profile" }, { 2, "b.Profile 1", "Profile 1" } }));
    ASSERT_TRUE(remove_profile_group_member(store, 2));
    EXPECT_EQ(test::store_rows(store), std::vector<std::string> { "1|a.Work|Original profile" });
    auto const backup = data / "Profile Groups/0299ae6c.sqlite.pellora-backup";
    // The backup still has member 2, so it is taken before the row is deleted.
    EXPECT_EQ(test::store_rows(backup),
        (std::vector<std::string> { "1|a.Work|Original profile", "2|b.Profile 1|Profile 1" }));
    struct stat info { };
    ASSERT_EQ(stat(backup.c_str(), &info), 0);
    // The mask leaves only the permission bits; the backup may be read and written by its owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(GroupStore, AGroupIsListedMemberByMemberNeverUnderTheGroupsName)
{
    // The group's entry has the Name of the group and the Path of the member used last.
    home.write("ff/profiles.ini",
        "[Profile0]\nName=Work\nIsRelative=1\nPath=b.Profile 1\nStoreID=0299ae6c\n\n"
        "[Profile1]\nName=Plain\nIsRelative=1\nPath=p.Plain\n\n"
        "[Profile2]\nName=Broken group\nIsRelative=1\nPath=x.Lost\nStoreID=deadbeef\n");
    ASSERT_TRUE(test::make_group_store(
        store, { { 1, "a.Work", "Original profile" }, { 2, "b.Profile 1", "Profile 1" } }));
    // A group whose store cannot be read still gives one row, made from its entry's Path: it is
    // listed as "x.Lost" and not as "Broken group".
    home.write("ff/Profile Groups/deadbeef.sqlite", "damaged");
    auto const listed = firefox_profiles_in(data);
    std::vector<std::pair<std::string, fs::path>> got;
    for (auto const& profile : listed)
        got.emplace_back(profile.name, profile.folder);
    // The two members stand where the group's entry stood, ahead of Plain, which has no StoreID
    // and keeps its own Name.
    EXPECT_EQ(got,
        (std::vector<std::pair<std::string, fs::path>> { { "Original profile", data / "a.Work" },
            { "Profile 1", data / "b.Profile 1" }, { "Plain", data / "p.Plain" },
            { "x.Lost", data / "x.Lost" } }));
}

} // namespace
} // namespace pellora::discovery_test
