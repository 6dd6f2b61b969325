// core/discovery/delete_source_profiles.h: deleting discovered profile folders within the safe folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

// Whether a canonical folder may be deleted: it lies inside the home folder (when known) or inside a
// volume root, and is none of the folders whose loss would take far more than a profile with it: the
// home folder itself, a volume root itself, a volume's own root (a folder directly below a volume root, or
// a mount point below one), the application data folder or the profile base folder.
[[nodiscard]] bool may_delete(std::filesystem::path const& canonical,
    std::optional<std::filesystem::path> const& home, std::vector<std::filesystem::path> const& volume_roots,
    std::vector<std::filesystem::path> const& app_folders);

// Whether the folder is the root of a mounted file system (it lies on another device than its parent).
[[nodiscard]] bool is_mount_point(std::filesystem::path const& folder);

// Deletes each folder (resolved first, so a link never leads outside the safe folders) and returns one
// message per path that was not deleted, in input order, each holding the path exactly as sent:
// "Path does not exist: <path>", "Not a directory: <path>", "Failed to resolve '<path>': <system text>",
// "Failed to delete '<path>': <system text>" or "Refused to delete (outside safe dirs): <path>".
[[nodiscard]] std::vector<std::string> delete_source_profiles_impl(
    std::vector<std::string> const& paths, std::vector<std::filesystem::path> const& volume_roots);

} // namespace pellora
