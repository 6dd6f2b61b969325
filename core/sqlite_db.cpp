#include "core/sqlite_db.h"

namespace pellora {

namespace {

// About a few hundred milliseconds of work: a store of a browser's profiles needs a small fraction of it,
// and a view that never ends is stopped.
constexpr int kProgressSteps = 10'000;
constexpr int kProgressCallsAllowed = 2'000;

int stop_after_budget(void* used)
{
    auto& calls = *static_cast<int*>(used);
    return ++calls > kProgressCallsAllowed ? 1 : 0;
}

bool plain_path_byte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.'
        || c == '-' || c == '_';
}

// The budget of the one statement that runs at a time, reset whenever a statement is prepared.
struct Budget {
    int calls = 0;
};

} // namespace

std::string sqlite_uri(std::filesystem::path const& file, SqliteAccess access)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.native()) {
        if (plain_path_byte(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + (access == SqliteAccess::ReadOnly ? "?mode=ro" : "?mode=rw");
}

SqliteFailure sqlite_failure(sqlite3* db, int code)
{
    return { code & 0xff, db ? sqlite3_errmsg(db) : sqlite3_errstr(code) };
}

tl::expected<SqliteDb, SqliteFailure> open_sqlite(std::filesystem::path const& file, SqliteAccess access)
{
    int const flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_PRIVATECACHE
        | (access == SqliteAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    sqlite3* raw = nullptr;
    int const rc = sqlite3_open_v2(sqlite_uri(file, access).c_str(), &raw, flags, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        return tl::unexpected(sqlite_failure(db.get(), rc));
    // A reader never leaves its mark on a store another program uses: closing the last connection would
    // otherwise try to checkpoint the write-ahead log into the file.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
    return db;
}

tl::expected<SqliteStatement, SqliteFailure> prepare_sqlite(sqlite3* db, std::string_view sql)
{
    // One budget per connection, kept with it for as long as it is open; preparing a statement renews it.
    static thread_local Budget budget;
    budget.calls = 0;
    sqlite3_progress_handler(db, kProgressSteps, stop_after_budget, &budget.calls);
    sqlite3_stmt* raw = nullptr;
    int const rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    SqliteStatement statement(raw);
    if (rc != SQLITE_OK)
        return tl::unexpected(sqlite_failure(db, rc));
    return statement;
}

} // namespace pellora
