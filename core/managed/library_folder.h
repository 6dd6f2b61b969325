// core/managed/library_folder.h: turning a profile id into its folder, never outside the library.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_folders.h"
#include "core/result.h"

namespace pellora {

// False for ids holding "/", "\" or "..", and for the names of the library's hidden folders (starting with
// "."), where imports and clones are copied until they are whole: such an id never reaches the file system.
[[nodiscard]] bool is_acceptable_profile_id(std::string_view id);

// The canonical form of `folder` when it lies strictly below the canonical `base` (the base itself does
// not count). Fails with "Failed to resolve profiles dir: <system text>", "Failed to resolve profile
// path: <system text>" or "Invalid profile path".
[[nodiscard]] Result<std::filesystem::path> resolve_library_folder(
    std::filesystem::path const& base, std::filesystem::path const& folder);

// A profile's folder in the library: as joined from the base and the id (the path its metadata and launch
// cooldown go by) and resolved.
struct LibraryFolder {
    std::filesystem::path joined;
    std::filesystem::path canonical;
    bool is_folder = false;
};

// The folder of the profile `id` in the library `base`; none when nothing is there. Fails with "Invalid
// profile ID" for an id that is_acceptable_profile_id refuses, and as resolve_library_folder fails.
[[nodiscard]] Result<std::optional<LibraryFolder>> find_library_folder(
    std::filesystem::path const& base, std::string const& id);

// The same in the library's base folder (created when missing) and then in each Snap's library folder
// (`folders.snap_libraries`), the first that has it.
[[nodiscard]] Result<std::optional<LibraryFolder>> find_library_profile(
    AppFolders const& folders, std::string const& id);

} // namespace pellora
