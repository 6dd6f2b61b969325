// core/managed/import_copy.h: the staged copy of a folder into the library that import and clone share.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/files/copy_dir.h"
#include "core/managed/profile.h"
#include "core/result.h"

namespace pellora {

// What a caller may do to the whole copy before it becomes a profile, such as writing its own metadata.
// A failure removes the copy and is the import's failure.
using FinishCopy = std::function<Result<void>(std::filesystem::path const& staged, Profile& profile)>;

// Where the copied folder may be: anywhere but in the library (an import), or a profile of the library
// itself (a clone).
enum class CopyFrom { Outside, LibraryProfile };

// Chooses the copy's name from the names the library's profiles and the copies being made already have
// (in place of the name given), with the library locked against other Pellora processes meanwhile.
using ChooseName = std::function<std::string(std::vector<std::string> const& taken)>;

// Copies the folder `source` (at most 5 GiB, links not copied, `options` applied) into a hidden staging
// folder of the library (in `folders`), writes the profile files there (`browser`, `name`), lets `finish`
// complete it and renames it into place under a new id. `sized` hears the total size before copying starts.
// With `choose_name`, the name is chosen by it and written into the staging folder before the copy begins.
// `library` is the library folder the copy goes into: the base folder (created when missing) unless a
// Snap's library folder is named, where a clone of a Snap's profile stays so that the Snap can open it.
// Fails with "Source path does not exist: <source>", "Cannot import a folder that holds the profile library:
// <source>", "Cannot import a folder from inside the profile library: <source>", the too-large text, the
// name's error or "Failed to copy profile: <system text>"; nothing of a failed copy stays behind.
[[nodiscard]] Result<Profile> import_copy(std::string const& source, std::string const& browser,
    std::string const& name, AppFolders const& folders, CopyOptions const& options,
    std::function<void(std::uint64_t total)> const& sized, FinishCopy const& finish,
    CopyFrom from_where = CopyFrom::Outside, ChooseName const& choose_name = {},
    std::optional<std::filesystem::path> const& library = std::nullopt);

} // namespace pellora
