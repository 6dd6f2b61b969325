// core/folder_walk.h: visiting a folder tree of any depth with a fixed number of open descriptors.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/result.h"

namespace pellora {

// What the walk tells its visitor. Every call gets the open folder the entry lives in and the entry's name
// in it; `shown` is the entry's path for messages. A visitor's failure stops the walk with that failure.
struct FolderVisitor {
    // Every entry that is not a folder (links, folders' links included, are never followed), in listing
    // order; `type` is the entry's file type bits (S_IFREG, S_IFLNK, ...).
    std::function<Result<void>(int folder, std::string const& name, unsigned type, std::filesystem::path const& shown)>
        file;
    // Before the walk goes down into the subfolder `name` of `folder`.
    std::function<Result<void>(int folder, std::string const& name, std::filesystem::path const& shown)> enter;
    // After everything inside the folder last entered was visited, on the way back up.
    std::function<Result<void>()> leave;
    // A subfolder that cannot be opened or listed is passed over instead of failing the walk.
    bool skip_unreadable = false;
};

// Walks the tree below the open folder `top` depth first. Only the folder being visited is held open (and,
// for a moment, its child or parent): the way back up goes through "..", trusted only while it is still
// the folder the walk came from, so a deep tree costs memory for names, never descriptors. Fails with the
// system's error text, "<path> changed while it was being read" or the visitor's failure.
[[nodiscard]] Result<void> walk_folder(int top, std::filesystem::path const& shown, FolderVisitor const& visitor);

} // namespace pellora
