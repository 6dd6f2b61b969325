// core/discovery/delete_source_profiles.h: deleting discovered profile folders within the safe folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/remove_tree.h"

namespace pellora {

// Deletes each folder (resolved first and checked with deletion_refusal, then removed through handles
// with remove_tree, so a link never leads outside the safe folders) and returns one message per path that
// was not deleted, in input order, each holding the path exactly as sent: "Path does not exist: <path>",
// "Not a directory: <path>", "Failed to resolve '<path>': <system text>", "Refused to delete (a copy in
// progress): <path>" (a hidden folder of the library, where an import or clone is copied), "Refused to
// delete (outside safe dirs): <path>", "Refused to delete (<home refusal>): <path>", "Refused to delete
// (a file system is mounted at <folder>): <path>" or "Failed to delete '<path>': <system text>".
// `report` hears which folder (by its index in `paths`) is being deleted and how far its removal has come.
struct DeletionReport {
    std::function<void(std::size_t index)> folder;
    RemoveProgress entries;
};
[[nodiscard]] std::vector<std::string> delete_source_profiles_impl(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots,
    DeletionReport const& report = {});

} // namespace pellora
