#include "core/bridge/commands/rename.h"

#include <set>

#include "core/rename/rename_batch.h"
#include "core/rename/rename_journal.h"
#include "core/rename/rename_listing.h"

namespace pellora::commands {

namespace {

json failure_json(std::optional<RenameFailure> const& failed)
{
    if (!failed)
        return nullptr;
    return { { "from", failed->from }, { "to", failed->to }, { "error", failed->error } };
}

} // namespace

Result<json> rename_list_folder(std::filesystem::path const& folder)
{
    auto listing = list_folder_for_rename(folder);
    if (!listing)
        return fail(listing.error());
    return json(*listing);
}

Result<json> rename_list_files(Context& context, std::vector<std::string> const& paths)
{
    auto listing = list_files_for_rename(paths, context.folders, context.volume_roots);
    if (!listing)
        return fail(listing.error());
    return json(*listing);
}

Result<json> rename_files(Context& context, std::filesystem::path const& folder,
    std::vector<std::string> const& from, std::vector<std::string> const& to,
    std::vector<std::string> const& ids)
{
    if (from.size() != to.size() || from.size() != ids.size())
        return fail("Every entry needs its old name, its new name and its id");
    std::vector<RenameRequest> requests;
    requests.reserve(from.size());
    for (std::size_t i = 0; i < from.size(); ++i)
        requests.push_back({ from[i], to[i], ids[i] });
    auto outcome = rename_batch(
        folder, std::move(requests), rename_journal_file(context.folders.data), context.state.renames);
    if (!outcome)
        return fail(outcome.error());
    auto refused = json::array();
    for (auto const& problem : outcome->refused)
        refused.push_back({ { "name", problem.name }, { "problem", problem.problem } });
    auto aside = json::array();
    for (auto const& [name, temporary] : outcome->aside)
        aside.push_back({ { "name", name }, { "temporary", temporary } });
    return json { { "total", outcome->total }, { "renamed", outcome->renamed },
        { "refused", std::move(refused) }, { "failed", failure_json(outcome->failed) },
        { "aside", std::move(aside) } };
}

json rename_progress(Context& context)
{
    auto status = context.state.renames.status();
    if (!status)
        return json(nullptr);
    return json { { "done", status->done }, { "total", status->total } };
}

Result<json> undo_rename(Context& context)
{
    auto outcome = undo_last_rename(rename_journal_file(context.folders.data), context.state.renames);
    if (!outcome)
        return fail(outcome.error());
    return json { { "folder", outcome->folder }, { "total", outcome->total },
        { "restored", outcome->restored }, { "failed", failure_json(outcome->failed) } };
}

Result<json> last_rename(Context& context)
{
    auto journal = read_rename_journal(rename_journal_file(context.folders.data));
    if (!journal)
        return fail(journal.error());
    if (!*journal)
        return json(nullptr);
    auto const& last = **journal;
    // Requests whose every step is recorded as done.
    std::set<std::size_t> unfinished;
    for (std::size_t k = last.done; k < last.steps.size(); ++k)
        unfinished.insert(last.steps[k].request);
    auto const state = last.end == RenameJournal::End::Finished ? "finished"
        : last.end == RenameJournal::End::Stopped               ? "stopped"
                                                                : "interrupted";
    return json { { "folder", last.folder }, { "count", last.requests.size() },
        { "renamed", last.requests.size() - unfinished.size() }, { "time", last.time }, { "state", state } };
}

} // namespace pellora::commands
