// core/files/remove_tree.h: removing a folder with everything in it through open handles, never by path text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <tl/expected.hpp>

namespace pellora {

struct RemoveFailure {
    // True when the removal was refused because another file system is mounted at the folder or inside
    // it: nothing was removed, unless the file system was mounted while the removal ran, which then
    // stopped where it met it.
    bool refused = false;
    // The system's error text, or what stopped the removal ("a file system is mounted at <path>",
    // "<path> changed while it was being deleted").
    std::string text;
};

using RemoveResult = tl::expected<void, RemoveFailure>;

// Hears how far a long removal has come: now and then and at the end, how many entries (files, links and
// folders) are gone. Where the system gives no list of its mount points, the tree is walked for mounts
// before the removal, and `counted` hears how many entries it holds; elsewhere the total is not known
// beforehand and `counted` is never called.
struct RemoveProgress {
    std::function<void(std::uint64_t entries)> counted;
    std::function<void(std::uint64_t removed)> removed;
};

// Removes the folder at the absolute, canonical path `folder` with everything in it. The path is opened
// one component at a time without following links, and everything below is removed relative to the
// opened folders, so a folder swapped for a link after the caller checked the path never leads the
// removal elsewhere. Links inside are removed themselves, never what they point to. When another file
// system is mounted at the folder or anywhere inside it, nothing is removed: the system's list of mount
// points says so before the removal starts (where there is no such list, a walk of the whole tree does),
// and the removal never goes into a folder on another mount. The tree is walked once (twice where there
// is no such list). The number of open descriptors stays the same whatever the depth of the tree.
// On a failure after the removal began, what was removed stays removed.
// Memory and time grow with the depth and the number of entries as the walk's do (walk_folder).
[[nodiscard]] RemoveResult remove_tree(
    std::filesystem::path const& folder, RemoveProgress const& progress = {});

// The same for the folder `name` in the open folder `parent`; `shown` is its path for messages.
[[nodiscard]] RemoveResult remove_tree_at(int parent, std::string const& name,
    std::filesystem::path const& shown, RemoveProgress const& progress = {});

} // namespace pellora
