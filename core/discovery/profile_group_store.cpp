/*
 * Reads and edits the SQLite store that lists the members of a Firefox profile group. Reading
 * first tries the store where it lies, and falls back to a private temporary copy when SQLite
 * reports that it is held or cannot be opened there. Removing a member works on the store itself,
 * and only after a complete backup has been put in place. File types and sizes are checked before
 * SQLite opens anything, and failures come back as text in the Result.
 */
#include "core/discovery/profile_group_store.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/sqlite_db.h"
#include "core/text.h"
#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// Counts collected members, not rows; reading stops at the limit without an error.
constexpr std::size_t kMaxMembers = 10'000;
constexpr std::uint64_t kMaxStoreBytes = 256ull << 20;

// The id becomes part of a file name. Without dots and slashes it cannot lead out of the "Profile
// Groups" folder: "a1-b_2" passes, while "../x" and an id of 65 characters do not.
bool plain_store_id(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (char c : id) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                || c == '_'))
            return false;
    }
    return true;
}

// Whether the file is a regular file of a size a store may have; a missing one counts as fine when
// `optional` (a store without a write-ahead log, or whose log was checkpointed away).
Result<void> check_file(fs::path const& file, bool optional)
{
    struct stat info { };
    // lstat looks at the name itself, so a symbolic link is refused as not being a regular file,
    // whatever it points to.
    if (::lstat(file.c_str(), &info) != 0) {
        if (optional && errno == ENOENT)
            return {};
        return fail(errno_text(errno));
    }
    if (!S_ISREG(info.st_mode))
        return fail(path_text(file.filename()) + " is not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxStoreBytes)
        return fail(path_text(file.filename()) + " is larger than 256 MiB");
    return {};
}

fs::path with_suffix(fs::path const& file, char const* suffix)
{
    auto name = file.native();
    name += suffix;
    return name;
}

// The codes that say the store is held by its browser or cannot be read in place by us (its shared-memory
// file is not ours to open), rather than that it is damaged.
bool read_elsewhere(int code)
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_CANTOPEN || code == SQLITE_READONLY
        || code == SQLITE_PROTOCOL;
}

// Keeps SQLite's code in the failure, because read_profile_group_store decides by it whether a
// copy is worth trying.
tl::expected<std::vector<ProfileGroupMember>, SqliteFailure> read_members(
    fs::path const& store, SqliteAccess access)
{
    auto db = open_sqlite(store, access);
    if (!db)
        return tl::unexpected(db.error());
    // Makes SQLite refuse statements on this connection that would change the database.
    if (access == SqliteAccess::ReadOnly)
        sqlite3_exec(db->get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    // Only a table: reading a view or a virtual table would run whatever the file defines.
    auto kind = prepare_sqlite(db->get(), "SELECT type FROM sqlite_schema WHERE name = 'Profiles'");
    if (!kind)
        return tl::unexpected(kind.error());
    int rc = sqlite3_step(kind->get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return tl::unexpected(sqlite_failure(db->get(), rc));
    auto const* type = rc == SQLITE_ROW ? sqlite3_column_text(kind->get(), 0) : nullptr;
    // A missing name and a name that is not a table both end here, with the same message.
    if (!type || std::string_view(reinterpret_cast<char const*>(type)) != "table")
        return tl::unexpected(SqliteFailure { SQLITE_ERROR, "the store has no Profiles table" });
    // The text behind type belongs to this statement and must not be used after this line.
    kind.value().reset();

    auto rows = prepare_sqlite(db->get(), "SELECT id, path, name FROM Profiles ORDER BY id");
    if (!rows)
        return tl::unexpected(rows.error());
    std::vector<ProfileGroupMember> members;
    // The step comes before the count. With 10,000 members collected and one more row present, the
    // loop ends with rc still SQLITE_ROW, which is why the check below accepts that code as well
    // as SQLITE_DONE.
    while ((rc = sqlite3_step(rows->get())) == SQLITE_ROW && members.size() < kMaxMembers) {
        auto* statement = rows->get();
        // SQLite columns can hold values of other types than declared, so each value is checked; a
        // row that does not fit is skipped and the others are kept.
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER
            || sqlite3_column_type(statement, 1) != SQLITE_TEXT
            || sqlite3_column_type(statement, 2) != SQLITE_TEXT)
            continue;
        auto text = [&](int column) {
            // The text is fetched before its length, so that the byte count is that of the UTF-8
            // form. Using the count keeps a NUL inside the text from ending it early.
            auto const* bytes = reinterpret_cast<char const*>(sqlite3_column_text(statement, column));
            return lossy_utf8({ bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)) });
        };
        ProfileGroupMember member { sqlite3_column_int64(statement, 0), text(1), text(2) };
        // System calls would cut a path at a NUL and so name a different folder.
        if (!member.path.empty() && member.path.find('\0') == std::string::npos)
            members.push_back(std::move(member));
    }
    // An error partway through discards the members already collected, so a partial list is not
    // taken for a whole one.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return tl::unexpected(sqlite_failure(db->get(), rc));
    return members;
}

// A folder of our own in the temporary folder, removed with what is in it when this goes.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::error_code ec;
        auto pattern = path_text(fs::temp_directory_path(ec) / "pellora-store-XXXXXX");
        if (ec)
            pattern = "/tmp/pellora-store-XXXXXX";
        // mkdtemp replaces the X's in the pattern itself and creates the folder for this user
        // only. If it fails, path() stays empty, which the caller must check.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ec;
        // With an empty path nothing was created. The error code keeps a failed removal from
        // throwing out of the destructor.
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    PrivateFolder(PrivateFolder const&) = delete;
    PrivateFolder& operator=(PrivateFolder const&) = delete;

    [[nodiscard]] fs::path const& path() const { return m_path; }

private:
    fs::path m_path;
};

// Copies a regular file without following a link at its name; a missing optional one is no failure.
Result<void> copy_file(fs::path const& from, fs::path const& to, bool optional)
{
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; the type is
    // checked right after.
    platform::UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!in.valid())
        return optional && errno == ENOENT ? Result<void> {} : fail(errno_text(errno));
    struct stat info { };
    // Checks the opened file rather than the name, which may have come to mean another file since
    // check_file ran.
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(path_text(from.filename()) + " is not a regular file");
    // O_EXCL refuses a target that already exists, and the mode keeps the copy private to this
    // user.
    platform::UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid())
        return fail(errno_text(errno));
    char buffer[64 * 1024];
    std::uint64_t copied = 0;
    for (;;) {
        auto const n = platform::read_some(in.get(), buffer, sizeof buffer);
        if (!n)
            return fail(error_text(n.error()));
        if (*n == 0)
            return {};
        copied += *n;
        // The bytes are counted while copying because the browser may let the file grow after its
        // size was checked.
        if (copied > kMaxStoreBytes)
            return fail(path_text(from.filename()) + " is larger than 256 MiB");
        if (auto written = platform::write_all(out.get(), buffer, *n); !written)
            return fail(error_text(written.error()));
    }
}

} // namespace

std::optional<fs::path> profile_group_store_path(fs::path const& data_folder, std::string_view store_id)
{
    if (!plain_store_id(store_id))
        return std::nullopt;
    return data_folder / "Profile Groups" / (std::string(store_id) + ".sqlite");
}

fs::path member_folder(fs::path const& data_folder, ProfileGroupMember const& member)
{
    fs::path const path(member.path);
    // Normalising turns "Profiles/x/../y" into "Profiles/y" below the data folder;
    // firefox_profiles_in relies on this when it compares folders.
    return (path.is_absolute() ? path : data_folder / path).lexically_normal();
}

Result<std::vector<ProfileGroupMember>> read_profile_group_store(fs::path const& store)
{
    auto const wal = with_suffix(store, "-wal");
    // The "-shm" file is checked although it is never copied, because SQLite may open it beside
    // the store when reading in place.
    for (auto const& [file, optional] : { std::pair { store, false }, std::pair { wal, true },
             std::pair { with_suffix(store, "-shm"), true } }) {
        if (auto checked = check_file(file, optional); !checked)
            return fail(checked.error());
    }
    auto in_place = read_members(store, SqliteAccess::ReadOnly);
    if (in_place)
        return std::move(*in_place);
    // Other failures, such as a damaged file or a missing table, lie in the content, and a copy
    // would carry them along.
    if (!read_elsewhere(in_place.error().code))
        return fail(in_place.error().text);

    // The copy has the committed state as the log holds it; SQLite's checksums leave out a frame that
    // was being written while it was copied.
    PrivateFolder folder;
    if (folder.path().empty())
        return fail("Failed to make a private copy of the store: " + errno_text(errno));
    auto const copy = folder.path() / "store.sqlite";
    if (auto copied = copy_file(store, copy, false); !copied)
        return fail("Failed to copy the store: " + copied.error());
    // SQLite finds the log by the database's name, so the copy must be called "store.sqlite-wal".
    // Without it, commits not yet written back to the store would be missing.
    if (auto copied = copy_file(wal, with_suffix(copy, "-wal"), true); !copied)
        return fail("Failed to copy the store's log: " + copied.error());
    // Opened for writing so that SQLite can rebuild the shared-memory file, which was not copied,
    // from the log.
    auto from_copy = read_members(copy, SqliteAccess::ReadWrite);
    if (!from_copy)
        return fail(from_copy.error().text);
    return std::move(*from_copy);
}

// Deletes one row in a transaction after backing up the store; if the backup fails, nothing is
// deleted. An id that matches no row still succeeds.
Result<void> remove_profile_group_member(fs::path const& store, std::int64_t id)
{
    if (auto checked = check_file(store, false); !checked)
        return fail(checked.error());
    auto db = open_sqlite(store, SqliteAccess::ReadWrite);
    if (!db)
        return fail(db.error().text);
    // The backup is the whole store as one file, the log's committed frames included.
    auto const backup = backup_path(store);
    std::error_code ec;
    // A backup that failed earlier may have left this file behind.
    fs::remove(with_suffix(backup, ".tmp"), ec);
    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(with_suffix(backup, ".tmp").c_str(), &raw,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        // SQLite usually hands out a handle even when opening fails, so it is taken over before rc
        // is looked at. The block's end closes the copy before it is renamed.
        SqliteDb copy(raw);
        if (rc != SQLITE_OK)
            return fail("Failed to back up the store: " + sqlite_failure(copy.get(), rc).text);
        auto* step = sqlite3_backup_init(copy.get(), "main", db->get(), "main");
        if (!step)
            return fail("Failed to back up the store: " + sqlite_failure(copy.get(), SQLITE_ERROR).text);
        // -1 copies all pages in one step, so only SQLITE_DONE is a complete backup; a busy store
        // is reported, not retried.
        rc = sqlite3_backup_step(step, -1);
        sqlite3_backup_finish(step);
        if (rc != SQLITE_DONE)
            return fail("Failed to back up the store: " + std::string(sqlite3_errstr(rc)));
    }
    ::chmod(with_suffix(backup, ".tmp").c_str(), 0600);
    // The rename replaces the previous backup only once the new one is complete, so a failure
    // before this leaves the old one as it was.
    fs::rename(with_suffix(backup, ".tmp"), backup, ec);
    if (ec)
        return fail("Failed to back up the store: " + error_text(ec));

    // IMMEDIATE takes the write lock at once, so a store that another process is writing to fails
    // here, before the delete is prepared.
    if (sqlite3_exec(db->get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite_failure(db->get(), sqlite3_errcode(db->get())).text);
    auto remove = prepare_sqlite(db->get(), "DELETE FROM Profiles WHERE id = ?1");
    if (!remove) {
        sqlite3_exec(db->get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(remove.error().text);
    }
    sqlite3_bind_int64(remove->get(), 1, id);
    int const rc = sqlite3_step(remove->get());
    remove.value().reset();
    if (rc != SQLITE_DONE) {
        // The message is taken before ROLLBACK, which would replace the connection's last error.
        auto failure = sqlite_failure(db->get(), rc);
        sqlite3_exec(db->get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(failure.text);
    }
    // A COMMIT that fails because the store is busy leaves the transaction open, hence the
    // ROLLBACK.
    if (sqlite3_exec(db->get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        auto failure = sqlite_failure(db->get(), sqlite3_errcode(db->get()));
        sqlite3_exec(db->get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(failure.text);
    }
    return {};
}

} // namespace pellora
