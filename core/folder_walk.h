// core/folder_walk.h: visiting a folder tree of any depth with a fixed number of open descriptors.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "platform/folder_handle.h"

namespace pellora {

// What the walk tells its visitor. `shown` is always the entry's path for messages. A visitor's failure
// stops the walk with that failure.
struct FolderVisitor {
    // Every entry that is not a folder (links, folders' links included, are never followed), in listing
    // order, with the open folder it lives in; `type` is the entry's file type bits (S_IFREG, S_IFLNK, ...).
    std::function<Result<void>(
        int folder, std::string const& name, unsigned type, std::filesystem::path const& shown)>
        file;
    // Before the walk goes down into the subfolder `name` of the open folder `parent`, opened as `child`.
    std::function<Result<void>(
        int parent, int child, std::string const& name, std::filesystem::path const& shown)>
        enter;
    // After everything inside the subfolder `name` of `parent` was visited, on the way back up; `left` is
    // who that subfolder was when it was entered.
    std::function<Result<void>(int parent, std::string const& name, platform::FileIdentity const& left,
        std::filesystem::path const& shown)>
        leave;
    // A subfolder that cannot be opened or listed is passed over instead of failing the walk.
    bool skip_unreadable = false;
    // A subfolder on another mount than the top folder (a mount point inside the tree) is passed over.
    bool stay_on_mount = false;
    // What the messages say the walk was doing: "<path> changed while it was being <doing>".
    std::string_view doing = "read";
};

// The entries of the open folder with their file type bits (a link is a link, never what it points to).
// Fails with the system's error text.
struct FolderEntry {
    std::string name;
    unsigned type;
};
[[nodiscard]] Result<std::vector<FolderEntry>> list_folder(int folder);

// Walks the tree below the open folder `top` depth first. Only the folder being visited is held open (and,
// for a moment, its child or parent): the way back up goes through "..", trusted only while it is still
// the folder the walk came from, so a deep tree costs memory for names, never descriptors. Fails with the
// system's error text, "<path> changed while it was being <doing>" or the visitor's failure.
[[nodiscard]] Result<void> walk_folder(
    int top, std::filesystem::path const& shown, FolderVisitor const& visitor);

} // namespace pellora
