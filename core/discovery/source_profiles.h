// core/discovery/source_profiles.h: discovery over the browsers' folders and the user's source folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/discovery/detected_profile.h"
#include "core/result.h"

namespace pellora {

// The browsers' own profiles (detect_all), then each source folder's profiles in list order. A source
// that cannot be scanned (removed, unmounted) only logs a warning. Profiles found twice are kept twice.
[[nodiscard]] std::vector<DetectedProfile> list_all_source_profiles_impl(
    std::vector<std::string> const& sources);

// The profiles in one folder, scanned through its canonical path. Fails with "Invalid path '<path>':
// <system text>", "Not a directory: <path>" or, when the home folder is known and the folder lies neither
// inside it nor inside a volume root, "Cannot scan outside home directory or mounted volumes".
[[nodiscard]] Result<std::vector<DetectedProfile>> scan_custom_path_impl(
    std::string const& path, std::vector<std::filesystem::path> const& volume_roots);

} // namespace pellora
