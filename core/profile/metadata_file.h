// core/profile/metadata_file.h: the ".profile-meta.json" file inside a profile folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/profile/profile_metadata.h"
#include "core/result.h"

namespace pellora {

inline constexpr char kMetadataFileName[] = ".profile-meta.json";

// The canonical form of an existing folder. Fails with "Profile path does not exist: <path>",
// "Profile path is not a directory: <path>" or "Failed to resolve profile path: <system text>".
[[nodiscard]] Result<std::filesystem::path> validate_profile_path(std::filesystem::path const& path);

// The folder's record; the default record when the folder has no metadata file. Fails with the texts of
// validate_profile_path, "Failed to read metadata: <error>" or "Failed to parse metadata: <error>".
[[nodiscard]] Result<ProfileMetadata> get_profile_metadata(std::filesystem::path const& path);

// The same for a folder that a scan has just listed as a folder of its own: it is not resolved again.
[[nodiscard]] Result<ProfileMetadata> read_profile_metadata_in(std::filesystem::path const& folder);

// Replaces the folder's metadata file with the whole record in its pretty form. The file is replaced
// atomically: a failed save leaves the old file as it was. Fails with the texts of
// validate_profile_path, "Failed to serialize metadata: <error>" or "Failed to write metadata: <error>".
[[nodiscard]] Result<void> save_profile_metadata(
    std::filesystem::path const& path, ProfileMetadata const& metadata);

// The same for a folder the caller has checked and resolved already (validate_path): it is not resolved
// again. Fails with "Failed to serialize metadata: <error>" or "Failed to write metadata: <error>".
[[nodiscard]] Result<void> write_profile_metadata_in(
    std::filesystem::path const& folder, ProfileMetadata const& metadata);

// Changes the folder's record under the record's lock: the folder is locked against every other writer
// that goes through here (a start counting itself, a look or launch settings being saved, in this or
// another Pellora process), the record is read afresh under the lock (the default record without a
// file), changed and saved, so members another writer changed meanwhile are never overwritten with old
// values. Fails with the texts of get_profile_metadata and save_profile_metadata, or "Failed to lock the
// profile's record: <system text>"; the file is then unchanged.
[[nodiscard]] Result<void> update_profile_metadata(
    std::filesystem::path const& path, std::function<void(ProfileMetadata&)> const& change);

// The same for a folder the caller has checked and resolved already: it is not resolved again.
[[nodiscard]] Result<void> update_profile_metadata_in(
    std::filesystem::path const& folder, std::function<void(ProfileMetadata&)> const& change);

} // namespace pellora
