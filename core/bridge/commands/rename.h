// core/bridge/commands/rename.h: the bodies of the batch rename tool's commands that rename entries of a
// folder on disk: listing them, renaming a batch with its progress, and undoing the last batch.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/context.h"
#include "core/rename/last_rename.h"
#include "core/rename/rename_batch.h"
#include "core/rename/rename_listing.h"
#include "core/rename/rename_progress.h"

namespace pellora::commands {

// The entries of the checked folder (see rename_listing.h).
[[nodiscard]] Result<RenameListing> rename_list_folder(std::filesystem::path const& folder);
// The chosen files of one folder.
[[nodiscard]] Result<RenameListing> rename_list_files(
    Context& context, std::vector<std::string> const& paths);
// Renames `from[i]` to `to[i]` in the checked folder, where `ids[i]` is who the entry was in the preview.
// Fails with "Every entry needs its old name, its new name and its id" when the lists differ in length,
// or as rename_batch does.
[[nodiscard]] Result<RenameOutcome> rename_files(Context& context, std::filesystem::path const& folder,
    std::vector<std::string> const& from, std::vector<std::string> const& to,
    std::vector<std::string> const& ids);
// How far the running batch or undo has come; none when none runs.
[[nodiscard]] std::optional<RenameStatus> rename_progress(Context& context);
// Undoes the last batch (see undo_last_rename).
[[nodiscard]] Result<UndoOutcome> undo_rename(Context& context);
// The last batch that can be undone, or none.
[[nodiscard]] Result<std::optional<LastRename>> last_rename(Context& context);

} // namespace pellora::commands
