// core/discovery/profile_group_store.h: the members of a Firefox-family profile group, as the group's store
// (<data folder>/Profile Groups/<StoreID>.sqlite, kept by the browser's own profile switcher) lists them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/discovery/browser_list_file.h"
#include "core/result.h"

namespace pellora {

// One row of the store's Profiles table. `path` is as stored: relative to the data folder (the folder
// holding profiles.ini), or absolute.
struct ProfileGroupMember {
    std::int64_t id = 0;
    std::string path;
    std::string name;

    bool operator==(ProfileGroupMember const&) const = default;
};

// The store of the group `store_id` in the data folder; none when the id is not a plain name (1 to 64
// letters, digits, '-' or '_'), so that an id from profiles.ini never leads elsewhere.
[[nodiscard]] std::optional<std::filesystem::path> profile_group_store_path(
    std::filesystem::path const& data_folder, std::string_view store_id);

// The member's folder: its path taken from the data folder unless absolute.
[[nodiscard]] std::filesystem::path member_folder(
    std::filesystem::path const& data_folder, ProfileGroupMember const& member);

// The rows of the store's Profiles table by id (at most 10,000; rows whose path or name is not text are
// left out, other text is made valid UTF-8). The store is opened read-only and never written, locked for
// writing or checkpointed, since the browser may be using it; when it cannot be read in place (the browser
// holds it busy, or its shared-memory file cannot be opened), a private copy of the file and its write-ahead
// log is read instead. Only a regular file of at most 256 MiB is read. Fails with the reason.
[[nodiscard]] Result<std::vector<ProfileGroupMember>> read_profile_group_store(
    std::filesystem::path const& store);

// Removes the member `id` from the store, for use only while no browser runs on its data folder: a
// consistent copy of the whole store is written beside it first (backup_path, replacing an older
// one), then the row is deleted in one transaction. Fails with the reason, the store unchanged.
[[nodiscard]] Result<void> remove_profile_group_member(std::filesystem::path const& store, std::int64_t id);

} // namespace pellora
