// core/discovery/profile_settings_store.h: the look and order settings (emoji, colour, group, tags, notes,
// pins) of profiles whose folders belong to a browser, kept in the application's own data folder so that
// nothing is ever written into the browser's folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/app_folders.h"
#include "core/profile/profile_metadata.h"
#include "core/result.h"

namespace pellora {

// One record per profile folder, keyed by the folder's canonical path as text.
using ProfileSettings = std::map<std::string, ProfileMetadata, std::less<>>;

// What a settings file's text holds: every entry that could be read, and whether anything could not
// (the text as a whole, or single entries, which are then missing from `entries`).
struct ProfileSettingsText {
    ProfileSettings entries;
    bool damaged = false;
};

// The record as a JSON object of its set members only, in the record's order.
[[nodiscard]] nlohmann::ordered_json set_members_of(ProfileMetadata const& metadata);

// Reads {"profiles": {"<path>": {<record>}, ...}}; other top-level members are ignored. Never fails: an
// unreadable text gives no entries, an entry that is not a record is left out, and both mark it damaged.
[[nodiscard]] ProfileSettingsText parse_profile_settings(std::string_view text);

// The file's text: the object above pretty-printed with two-blank indents, each record with only its set
// members. Fails only when a text holds bytes that are not UTF-8.
[[nodiscard]] Result<std::string> profile_settings_text(ProfileSettings const& entries);

// The largest settings file written; a read beyond it would be refused.
inline constexpr std::size_t kProfileSettingsCap = std::size_t { 1 } << 20;

// "profile_settings.json" in the application data folder, which is created when it is missing.
[[nodiscard]] std::filesystem::path profile_settings_file(AppFolders const& folders);

// The entries of the file; none when it is missing. A file or entry that cannot be read is logged as a
// warning and left out, never reported as an error.
[[nodiscard]] ProfileSettings read_profile_settings(std::filesystem::path const& file);

// Sets (or, for the default record, removes) the entry of `key` and replaces the file atomically, with the
// folder locked against other Pellora processes and the file read again under the lock so their changes
// are kept. When the file or some of its entries cannot be read, its bytes are first kept beside it as
// "<file>.damaged-<UTC time>" and the log says so; then the readable entries are written with the change.
// Fails with "Failed to save profile settings: <error>" (a lock, copy or write that failed, or a file that
// would grow past 1 MiB); the file is then unchanged.
[[nodiscard]] Result<> save_profile_settings(
    std::filesystem::path const& file, std::string const& key, ProfileMetadata const& metadata);

// The same, changing the entry of `key` (the default record when there is none) as it is in the file
// under the lock, so members another writer changed meanwhile are kept.
[[nodiscard]] Result<> update_profile_settings(std::filesystem::path const& file, std::string const& key,
    std::function<void(ProfileMetadata&)> const& change);

} // namespace pellora
