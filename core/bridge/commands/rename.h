// core/bridge/commands/rename.h: the bodies of the batch rename tool's commands that rename entries of a
// folder on disk: listing them, renaming a batch with its progress, and undoing the last batch.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora::commands {

// The entries of the checked folder (see rename_listing.h).
[[nodiscard]] Result<json> rename_list_folder(std::filesystem::path const& folder);
// The chosen files of one folder.
[[nodiscard]] Result<json> rename_list_files(Context& context, std::vector<std::string> const& paths);
// Renames `from[i]` to `to[i]` in the checked folder, where `ids[i]` is who the entry was in the preview.
// {"total", "renamed": [old names], "refused": [{"name", "problem"}], "failed": null or
// {"from", "to", "error"}, "aside": [{"name", "temporary"}]}.
[[nodiscard]] Result<json> rename_files(Context& context, std::filesystem::path const& folder,
    std::vector<std::string> const& from, std::vector<std::string> const& to,
    std::vector<std::string> const& ids);
// {"done", "total"} of the running batch or undo, or null when none runs.
[[nodiscard]] json rename_progress(Context& context);
// Undoes the last batch: {"folder", "total", "restored", "failed": null or {"from", "to", "error"}}.
[[nodiscard]] Result<json> undo_rename(Context& context);
// The last batch that can be undone: {"folder", "count", "renamed", "time", "state": "finished",
// "stopped" or "interrupted"}, or null.
[[nodiscard]] Result<json> last_rename(Context& context);

} // namespace pellora::commands
