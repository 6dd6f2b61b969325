/*
 * Writes and reads back a small SQLite database with one Profiles table. make_group_store creates
 * the folder, the schema and then the rows one insert at a time, carrying a single ok flag through
 * all of it. store_rows opens such a file read-only and turns each row into one string. Each
 * function opens and closes its own connection, so the file is all they share.
 */
#include "tests/support/group_store.h"

#include <sqlite3.h>

namespace pellora::test {

bool make_group_store(std::filesystem::path const& file, std::vector<StoreRow> const& rows)
{
    // This overload throws when the folder cannot be made, so that failure does not come back as
    // false.
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        return false;
    }
    // sqlite3_exec stops at the first statement that fails, so a file that already has a Profiles
    // table gives false here.
    bool ok
        = sqlite3_exec(db,
              "PRAGMA journal_mode = WAL;"
              "CREATE TABLE Profiles (id INTEGER NOT NULL, path TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
              " avatar TEXT NOT NULL, themeId TEXT NOT NULL, themeFg TEXT NOT NULL, themeBg TEXT NOT NULL,"
              " PRIMARY KEY(id));",
              nullptr, nullptr, nullptr)
        == SQLITE_OK;
    for (auto const& row : rows) {
        // Null until prepared, so that the finalize below does nothing for a row skipped after an
        // earlier failure.
        sqlite3_stmt* insert = nullptr;
        ok = ok
            && sqlite3_prepare_v2(db,
                   "INSERT INTO Profiles VALUES (?1, ?2, ?3, 'book', 'default-theme', '', '')", -1, &insert,
                   nullptr)
                == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int64(insert, 1, row.id);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
            sqlite3_bind_text(insert, 2, row.path.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, row.name.c_str(), -1, SQLITE_TRANSIENT);
            // A repeated id or path breaks a constraint and gives false; rows inserted before it
            // stay, as each insert commits by itself.
            ok = sqlite3_step(insert) == SQLITE_DONE;
        }
        sqlite3_finalize(insert);
    }
    // The close comes first in the condition so that it also runs when ok is already false.
    return sqlite3_close(db) == SQLITE_OK && ok;
}

std::vector<std::string> store_rows(std::filesystem::path const& file)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    auto const uri = "file:" + file.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        // A lambda without captures can serve as the C callback, so the vector travels through the
        // void pointer. A row with id 1, path a and name b arrives as 1|a|b; a failed open or
        // query leaves the list empty.
        sqlite3_exec(
            db, "SELECT id || '|' || path || '|' || name FROM Profiles ORDER BY id",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace pellora::test
