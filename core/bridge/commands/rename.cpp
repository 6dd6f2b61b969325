/*
 * Thin bodies that take from the context what each rename call needs and hand its result back
 * unchanged. Renaming, undoing and asking for the last batch all derive the journal's path from
 * the same data folder, so they work on one journal. The batch, the undo and the progress query
 * also share context.state.renames.
 */
#include "core/bridge/commands/rename.h"

#include "core/rename/rename_journal.h"

namespace pellora::commands {

Result<RenameListing> rename_list_folder(std::filesystem::path const& folder)
{
    return list_folder_for_rename(folder);
}

Result<RenameListing> rename_list_files(Context& context, std::vector<std::string> const& paths)
{
    return list_files_for_rename(paths, context.folders, context.volume_roots);
}

Result<RenameOutcome> rename_files(Context& context, std::filesystem::path const& folder,
    std::vector<std::string> const& from, std::vector<std::string> const& to,
    std::vector<std::string> const& ids)
{
    // The loop below indexes all three lists by the size of `from`: with 3 old names and 2 ids,
    // ids[2] would be read past the end. Three empty lists pass and go on as an empty batch.
    if (from.size() != to.size() || from.size() != ids.size())
        return fail("Every entry needs its old name, its new name and its id");
    std::vector<RenameRequest> requests;
    requests.reserve(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        requests.push_back({ from[i], to[i], ids[i] });
    return rename_batch(
        folder, std::move(requests), rename_journal_file(context.folders.data), context.state.renames);
}

std::optional<RenameStatus> rename_progress(Context& context) { return context.state.renames.status(); }

Result<UndoOutcome> undo_rename(Context& context)
{
    return undo_last_rename(rename_journal_file(context.folders.data), context.state.renames);
}

Result<std::optional<LastRename>> last_rename(Context& context)
{
    return read_last_rename(rename_journal_file(context.folders.data));
}

} // namespace pellora::commands
