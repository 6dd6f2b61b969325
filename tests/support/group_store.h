// tests/support/group_store.h: profile-group stores made by hand, in the form Firefox's profile switcher
// writes them (WAL mode, a Profiles table), for what the real browser cannot be made to write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pellora::test {

struct StoreRow {
    std::int64_t id;
    std::string path;
    std::string name;
};

// Creates the store file with these rows; false when a step failed.
bool make_group_store(std::filesystem::path const& file, std::vector<StoreRow> const& rows);

// The rows of the store's Profiles table as "id|path|name", read by SQLite itself.
[[nodiscard]] std::vector<std::string> store_rows(std::filesystem::path const& file);

} // namespace pellora::test
