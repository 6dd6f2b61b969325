// core/profile/scanner.h: which subfolders of a folder are browser profiles, and their summaries.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/profile/profile_info.h"
#include "core/result.h"

namespace pellora {

// The names of the profile folders directly inside `base`, sorted byte-wise. Hidden folders, symbolic
// links and names that are not UTF-8 are never listed; in a Chrome-style data folder (one holding
// "Local State") the browser's service folders are skipped and only real profile folders count.
// Fails with "Failed to read directory: <system text>".
[[nodiscard]] Result<std::vector<std::string>> scan_profiles(std::filesystem::path const& base);

// Whether a folder counts as a profile: a real folder (not a link) and, in a Chrome-style data folder,
// one holding "Preferences" or ".profile-meta.json", or named "Default" or "Profile <something>".
[[nodiscard]] bool is_valid_profile(std::filesystem::path const& path, bool chrome_style);

// True when the folder holds an entry named "Local State".
[[nodiscard]] bool is_native_chrome_directory(std::filesystem::path const& path);

// One summary per name of scan_profiles, in its order: display name, path, metadata (default when
// unreadable) and whether a running process names the folder. Reads the process table once; each listed
// folder is read as listed, without resolving it again.
[[nodiscard]] Result<std::vector<ProfileInfo>> scan_profiles_with_metadata(std::filesystem::path const& base);

} // namespace pellora
