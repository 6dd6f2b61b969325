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
#include "core/record.h"
#include "core/result.h"
#include "platform/browser_table.h"

namespace pellora {

// The largest folder an import accepts: 5 GiB.
inline constexpr std::uint64_t kMaxImportBytes = 5ull << 30;

// Every profile folder of the library's folder (created when missing), names ascending, then those of the
// Snaps' library folders that exist (`folders.snap_libraries`), each folder's names ascending. Fails with
// the scan's error (of the library folder; a Snap's folder that cannot be read adds nothing).
[[nodiscard]] Result<std::vector<Profile>> list_profiles(AppFolders const& folders);

// Sets each profile's build: the build of its browser that starts it (plan_launch), native when none can.
void mark_builds(std::vector<Profile>& profiles, platform::BrowserTable const& browsers);

// Where a new profile of the browser `browser` goes: `parent` is the folder it is made in, `note` what the
// user should know about that place.
struct ProfilePlace {
    std::filesystem::path parent;
    std::optional<std::string> note;

    bool operator==(ProfilePlace const&) const = default;
};

template <> struct RecordOf<ProfilePlace> {
    static constexpr std::string_view name = "ProfilePlace";
    static constexpr auto members
        = std::tuple { member("folder", &ProfilePlace::parent), member("note", &ProfilePlace::note) };
};

// The folder `base_dir` (the caller has checked it) or, without one, the library's base folder, when the
// browser's preferred build can open a profile there (a Flatpak is given access to it when it is started).
// A Snap, which cannot open the library folder (it is hidden in the home), gets its profiles without a
// `base_dir` in its library folder inside its own (`snap_library_folder`), with the note "Kept in <folder>,
// where <Name> (Snap) can open it". Fails with the build's refusal (folder_access) when it cannot open a
// profile in `base_dir`, or in the library folder of a Snap whose own folder is unknown. A browser that is
// not installed goes by the library's rules.
[[nodiscard]] Result<ProfilePlace> new_profile_place(std::string const& browser,
    std::optional<std::string> const& base_dir, AppFolders const& folders,
    platform::BrowserTable const& browsers);

// A new, empty profile in a new folder named by a random UUID, in its new_profile_place (`base_dir`, when
// given, must pass the path check of the user interface's folders). A refused name or folder creates
// nothing, and a profile that cannot be completed is removed again.
[[nodiscard]] Result<Profile> create_profile(std::string const& browser, std::string const& name,
    std::optional<std::string> const& base_dir, AppFolders const& folders,
    std::vector<std::filesystem::path> const& volume_roots, platform::BrowserTable const& browsers = {});

// A new profile holding a copy of the folder `source` (at most 5 GiB, links not copied). A profile of a
// Chrome-style user-data folder (it holds "Preferences", its parent "Local State") becomes the "Default"
// profile of the new folder, which gets a "Local State" of its own, so that it opens with its own data; any
// other folder is copied as it is. The copy goes where new_profile_place puts a new profile of the browser
// (a Snap's into its library folder in the Snap's own). When the copy or the profile's own files fail, what
// was copied is removed again.
[[nodiscard]] Result<Profile> import_profile(std::string const& source, std::string const& browser,
    std::string const& name, AppFolders const& folders, platform::BrowserTable const& browsers = {});

// Removes the profile folder `id` of the library with everything in it, through handles (remove_tree); a
// missing profile is no error. Nothing outside the base folder is ever removed, a file in the library is
// not a profile ("Invalid profile path"), and nothing is removed at all while the home folder is not a
// user's own folder, when another file system is mounted inside the profile, or while a browser runs on
// it ("<name> is in use by <browser>; close it first").
[[nodiscard]] Result<void> delete_profile(
    std::string const& id, AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots);

} // namespace pellora
