// core/bridge/commands/rename_commands.h: renaming entries of a folder on disk from the batch rename
// tool: listing them, renaming a batch with its progress, and undoing the last batch.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

// The entries of the checked folder `folder` (see rename_listing.h).
[[nodiscard]] Result<json> rename_list_folder_command(Context& context, Args const& args);
// The chosen files `paths` of one folder.
[[nodiscard]] Result<json> rename_list_files_command(Context& context, Args const& args);
// Renames `from[i]` to `to[i]` in the checked folder `folder`, where `ids[i]` is who the entry was in
// the preview. {"total", "renamed": [old names], "refused": [{"name", "problem"}], "failed": null or
// {"from", "to", "error"}, "aside": [{"name", "temporary"}]}.
[[nodiscard]] Result<json> rename_files_command(Context& context, Args const& args);
// {"done", "total"} of the running batch or undo, or null when none runs.
[[nodiscard]] Result<json> rename_progress_command(Context& context, Args const& args);
// Undoes the last batch: {"folder", "total", "restored", "failed": null or {"from", "to", "error"}}.
[[nodiscard]] Result<json> undo_rename_command(Context& context, Args const& args);
// The last batch that can be undone: {"folder", "count", "renamed", "time", "state": "finished",
// "stopped" or "interrupted"}, or null.
[[nodiscard]] Result<json> last_rename_command(Context& context, Args const& args);

} // namespace pellora
