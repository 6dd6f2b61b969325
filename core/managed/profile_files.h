// core/managed/profile_files.h: the two files that make a folder a profile of the library.
#pragma once

#include <filesystem>
#include <string>

#include "core/managed/profile.h"
#include "core/result.h"

namespace pellora {

inline constexpr char kProfileNameFileName[] = ".profile-name";

// Cleans the name, then writes ".profile-meta.json" (only `browser` and `createdAt` set, to now) and
// ".profile-name" (the cleaned name, no line end) into the existing folder and returns the profile.
// Fails with the name's error (nothing written), the metadata file's errors or
// "Failed to write profile name: <system text>".
[[nodiscard]] Result<Profile> write_profile_files(
    std::filesystem::path const& folder, std::string const& browser, std::string const& name);

} // namespace pellora
