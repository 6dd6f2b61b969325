// core/sqlite_db.h: SQLite databases that other programs keep (a browser's stores), opened and queried so
// that a damaged or hostile file can neither hang nor mislead the reader.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "core/result.h"

namespace pellora {

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// How a database is opened: only read (the file itself is never written: no journal is rolled back, no
// checkpoint is run, also when the connection closes), or read and written.
enum class SqliteAccess { ReadOnly, ReadWrite };

// The "file:" address SQLite opens the file by, with every byte that is not a plain path character escaped,
// and mode=ro for ReadOnly.
[[nodiscard]] std::string sqlite_uri(std::filesystem::path const& file, SqliteAccess access);

// The open database, or the failure's primary SQLite code (SQLITE_BUSY, SQLITE_CANTOPEN, ...) and text.
// Waits for no lock (no busy timeout), follows no link at the file's own name, trusts nothing in the
// schema, and gives every statement a bounded amount of work (sqlite_step fails past it).
struct SqliteFailure {
    int code = SQLITE_ERROR;
    std::string text;
};
[[nodiscard]] tl::expected<SqliteDb, SqliteFailure> open_sqlite(
    std::filesystem::path const& file, SqliteAccess access);

// The statement, or the failure of preparing it.
[[nodiscard]] tl::expected<SqliteStatement, SqliteFailure> prepare_sqlite(sqlite3* db, std::string_view sql);

// The failure as the database reports it now.
[[nodiscard]] SqliteFailure sqlite_failure(sqlite3* db, int code);

} // namespace pellora
