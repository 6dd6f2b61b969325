// core/files/path_within.h: whether one path lies inside another, compared component by component.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace pellora {

// True when every component of `base` equals the component of `path` at the same place, so /home/ann
// contains /home/ann and /home/ann/x but not /home/ann2. Empty components (a trailing slash) are ignored.
[[nodiscard]] bool is_within(std::filesystem::path const& path, std::filesystem::path const& base);

// Like is_within, with at least one more component: the base itself does not count.
[[nodiscard]] bool is_strictly_below(std::filesystem::path const& path, std::filesystem::path const& base);

// True when a canonical path lies inside `folder`, taken as given or resolved (a folder reached through a
// link still counts).
[[nodiscard]] bool within_folder(std::filesystem::path const& canonical, std::filesystem::path const& folder);

// True when a canonical path lies inside the home folder (when one is known; as given or resolved, so a
// home reached through a link still counts) or inside one of the volume roots.
[[nodiscard]] bool within_home_or_volumes(std::filesystem::path const& canonical,
    std::optional<std::filesystem::path> const& home, std::vector<std::filesystem::path> const& volume_roots);

// True when a canonical path lies inside a hidden folder (a name starting with ".") directly inside `base`,
// taken as given or resolved. In the profile library these are the folders an import or a clone is copied
// into before it becomes a profile: they never are one.
[[nodiscard]] bool within_hidden_folder_of(
    std::filesystem::path const& canonical, std::filesystem::path const& base);

} // namespace pellora
