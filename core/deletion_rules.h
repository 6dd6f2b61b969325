// core/deletion_rules.h: which folders the application may delete at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app_folders.h"

namespace pellora {

// The folders that decide what may be deleted.
struct DeletionScope {
    std::optional<std::filesystem::path> home;
    std::vector<std::filesystem::path> volume_roots;
    // The application's own data folder, inside which deleting is allowed wherever it lies, and the
    // profile base folder inside it.
    std::filesystem::path app_data;
    std::filesystem::path profiles_base;
};

// The scope of the application's folders and the given volume roots.
[[nodiscard]] DeletionScope deletion_scope(
    AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots);

// Whether the home folder is a user's own folder, the only kind that makes deleting inside it safe: an
// absolute path to an existing folder owned by this process's user that is neither the root folder (as
// "/", "//" or "/tmp/.." are) nor holds a volume root.
[[nodiscard]] bool is_user_home(
    std::optional<std::filesystem::path> const& home, std::vector<std::filesystem::path> const& volume_roots);

// Why the home folder refuses every deletion: "no home folder is known" or "the home folder <home> is not
// a user's own folder".
[[nodiscard]] std::string home_refusal_text(std::optional<std::filesystem::path> const& home);

enum class Refusal {
    None,
    // The home folder is not a user's own folder (is_user_home): nothing may be deleted at all.
    HomeNotAUserFolder,
    // Outside the home folder, the volume roots and the data folder; or a folder whose loss takes far more
    // than a profile: one that is or holds the home folder, the data folder, the profile base folder or a
    // volume root, or a volume's own root (directly below a volume root, or a mount point below one).
    OutsideSafeFolders,
};

// Why the canonical folder may not be deleted, or Refusal::None when it may.
[[nodiscard]] Refusal deletion_refusal(std::filesystem::path const& canonical, DeletionScope const& scope);

// Whether the folder is the root of a mounted file system (it lies on another device than its parent).
[[nodiscard]] bool is_mount_point(std::filesystem::path const& folder);

} // namespace pellora
