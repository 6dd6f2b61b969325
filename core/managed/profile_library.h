// core/managed/profile_library.h: the application's own profile library: listing, creating, importing,
// deleting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/managed/profile.h"
#include "core/result.h"

namespace pellora {

// The largest folder an import accepts: 5 GiB.
inline constexpr std::uint64_t kMaxImportBytes = 5ull << 30;

// Every profile folder of the library's folder (created when missing), names ascending. Fails with the
// scan's error.
[[nodiscard]] Result<std::vector<Profile>> list_profiles(AppFolders const& folders);

// A new, empty profile in a new folder named by a random UUID, under `base_dir` when given (it must pass
// the path check of the user interface's folders) or under the library's base folder. A refused name or
// folder creates nothing, and a profile that cannot be completed is removed again.
[[nodiscard]] Result<Profile> create_profile(std::string const& browser, std::string const& name,
    std::optional<std::string> const& base_dir, AppFolders const& folders,
    std::vector<std::filesystem::path> const& volume_roots);

// A new profile holding a copy of the folder `source` (at most 5 GiB, links not copied). A profile of a
// Chrome-style user-data folder (it holds "Preferences", its parent "Local State") becomes the "Default"
// profile of the new folder, which gets a "Local State" of its own, so that it opens with its own data; any
// other folder is copied as it is. When the copy or the profile's own files fail, what was copied is
// removed again.
[[nodiscard]] Result<Profile> import_profile(std::string const& source, std::string const& browser,
    std::string const& name, AppFolders const& folders);

// Removes the profile folder `id` of the library with everything in it, through handles (remove_tree); a
// missing profile is no error. Nothing outside the base folder is ever removed, a file in the library is
// not a profile ("Invalid profile path"), and nothing is removed at all while the home folder is not a
// user's own folder, when another file system is mounted inside the profile, or while a browser runs on
// it ("<name> is in use by <browser>; close it first").
[[nodiscard]] Result<void> delete_profile(
    std::string const& id, AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots);

} // namespace pellora
