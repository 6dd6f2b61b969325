// core/managed/clone_profile.h: copying a library profile into a new one beside it.
#pragma once

#include <string>

#include "core/app_folders.h"
#include "core/managed/clone_progress.h"
#include "core/managed/profile.h"
#include "core/result.h"

namespace pellora {

// The name a clone of `name` gets: "<name> (copy)", or "<name> (copy 2)", "(copy 3)" ... when a profile
// of `taken` already has it; the original name is shortened (at a character boundary) where the whole
// would pass the 255-byte limit of names.
[[nodiscard]] std::string clone_name(std::string const& name, std::vector<std::string> const& taken);

// A new library profile (in `folders`) holding a copy of the library profile `id`, made like an import
// (staged, renamed into place when whole) and named by clone_name. The lock files of a browser running on it
// are not copied; the copy keeps the profile's metadata except its dates, counters and shortcut. `progress`
// shows the bytes copied while it runs. Fails with "Invalid profile ID", "Profile not found: <id>", "A copy
// of this profile is already being made", the folder checks' errors or the import's errors.
[[nodiscard]] Result<Profile> clone_profile(
    std::string const& id, AppFolders const& folders, CloneProgress& progress);

} // namespace pellora
