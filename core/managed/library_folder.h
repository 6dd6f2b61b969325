// core/managed/library_folder.h: turning a profile id into its folder, never outside the library.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace pellora {

// False for ids holding "/", "\" or "..": such an id never reaches the file system.
[[nodiscard]] bool is_acceptable_profile_id(std::string_view id);

// The canonical form of `folder` when it lies strictly below the canonical `base` (the base itself does
// not count). Fails with "Failed to resolve profiles dir: <system text>", "Failed to resolve profile
// path: <system text>" or "Invalid profile path".
[[nodiscard]] Result<std::filesystem::path> resolve_library_folder(
    std::filesystem::path const& base, std::filesystem::path const& folder);

} // namespace pellora
