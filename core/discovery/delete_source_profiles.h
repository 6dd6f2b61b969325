// core/discovery/delete_source_profiles.h: deleting discovered profile folders within the safe folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/files/remove_tree.h"

namespace pellora {

// Deletes each folder (resolved first and checked with deletion_refusal, then removed through handles
// with remove_tree, so a link never leads outside the safe folders) and returns one message per path that
// was not deleted, in input order, each holding the path exactly as sent: "Path does not exist: <path>",
// "Not a directory: <path>", "Failed to resolve '<path>': <system text>", "Refused to delete (a copy in
// progress): <path>" (a hidden folder of the library, where an import or clone is copied), "Refused to
// delete (outside safe dirs): <path>", "Refused to delete (<home refusal>): <path>", "Refused to delete
// (a file system is mounted at <folder>): <path>" or "Failed to delete '<path>': <system text>".
// A folder a browser runs on is never deleted ("<path> is in use by <browser>; close it first"). A folder
// that its browser's own lists name ("Local State", "profiles.ini", a profile-group store) is deleted only
// while that browser does not run on their data folder ("<browser> is running on <data folder>; close it
// first to delete <path>") and the lists can be read ("Refused to delete <path>: Cannot read <file>:
// <reason>"); after the folder is gone they lose it too, so that the browser does not make it again
// ("Deleted <path>, but its browser may list it again: <reason>" when that fails).
// `report` hears which folder (by its index in `paths`) is being deleted and how far its removal has come.
struct DeletionReport {
    std::function<void(std::size_t index)> folder;
    RemoveProgress entries;
};
[[nodiscard]] std::vector<std::string> delete_source_profiles_impl(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots,
    DeletionReport const& report = {});

// The messages delete_source_profiles_impl would give for the paths before deleting anything (the path
// checks, the running browsers, the lists), in input order; deletes nothing.
[[nodiscard]] std::vector<std::string> deletion_refusals_impl(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots);

} // namespace pellora
