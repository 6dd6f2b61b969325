// core/validate_path.h: the check a folder path from the user interface passes before a command uses
// it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/result.h"

namespace pellora {

// The start of the refusal of a path in one of the library's hidden folders.
inline constexpr char kNotAProfileText[] = "Not a profile (a copy in progress): ";

// The canonical form of an existing folder inside the home folder, a mounted volume or the application's
// own data folder (which may lie elsewhere when XDG_DATA_HOME says so), as `folders` name them. Fails, first
// failure winning, with "Path cannot be empty", "Path does not exist: <path>", "Path is not a valid
// directory: <path>", "Failed to resolve path: <system text>", "Path must be within home directory or
// mounted volumes" or, for a path in one of the library's hidden folders (where imports and clones are
// copied before they become profiles), kNotAProfileText followed by the path.
[[nodiscard]] Result<std::filesystem::path> validate_path(std::string const& path, AppFolders const& folders,
    std::vector<std::filesystem::path> const& volume_roots);

} // namespace pellora
