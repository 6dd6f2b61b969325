#include "core/rename/last_rename.h"

#include <set>

namespace pellora {

Result<std::optional<LastRename>> read_last_rename(std::filesystem::path const& journal_file)
{
    auto journal = read_rename_journal(journal_file);
    if (!journal)
        return fail(journal.error());
    if (!*journal)
        return std::optional<LastRename>();
    auto const& last = **journal;
    // A request is renamed when every one of its steps is recorded as done.
    std::set<std::size_t> unfinished;
    for (std::size_t k = last.done; k < last.steps.size(); ++k)
        unfinished.insert(last.steps[k].request);
    return LastRename { last.folder, last.requests.size(), last.requests.size() - unfinished.size(),
        last.time, last.end };
}

} // namespace pellora
