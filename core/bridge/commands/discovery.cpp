/*
 * Holds the command bodies that work on the list of profile sources and on the profiles found
 * through it. The list lives in a store behind a lock: changes and reads go through
 * sources.with(), and slow discovery takes a copy first. Deletions do not touch that store; they
 * report their progress to a board shared with delete_progress.
 */
#include "core/bridge/commands/discovery.h"

#include "core/desktop/profile_launchers.h"
#include "core/discovery/delete_source_profiles.h"
#include "core/discovery/source_profiles.h"
#include "core/log.h"
#include "core/text.h"

namespace pellora::commands {

namespace {

// The list as a debug line shows it: ["a", "b"].
std::string debug_list(std::vector<std::string> const& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ", ";
        // Writing each item as JSON quotes and escapes it, so a comma or quote in a path cannot
        // blur the list. The replace handler swaps invalid UTF-8 for a replacement character,
        // where the default would throw.
        text += json(items[i]).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return text + "]";
}

// Runs a change of the store under the lock (its file write included) and answers the list after it.
template <class Change> Result<std::vector<std::string>> change_sources(Context& context, Change&& change)
{
    // A failed change returns its error before the list is copied. After a success the copy is
    // made under the same lock, so no other change can slip in between.
    auto answer
        = context.state.sources.with([&](ProfileSourceStore& store) -> Result<std::vector<std::string>> {
              if (auto changed = change(store); !changed)
                  return fail(changed.error());
              return store.sources;
          });
    if (!answer)
        return fail(answer.error());
    return *answer;
}

} // namespace

Result<std::vector<std::string>> list_sources(Context& context)
{
    return context.state.sources.with([](ProfileSourceStore& store) { return store.sources; });
}

Result<std::optional<SourcesFileNotice>> take_sources_notice(Context& context)
{
    return context.state.sources.with([](ProfileSourceStore& store) -> std::optional<SourcesFileNotice> {
        auto notice = store.take_notice();
        if (!notice)
            return std::nullopt;
        return SourcesFileNotice { store.file, notice->problem, notice->copy, notice->message };
    });
}

Result<std::vector<std::string>> add_source(Context& context, std::filesystem::path const& path)
{
    return change_sources(context, [&](ProfileSourceStore& store) { return store.add(path); });
}

Result<std::vector<std::string>> remove_source(Context& context, std::string const& path)
{
    return change_sources(context, [&](ProfileSourceStore& store) { return store.remove(path); });
}

Result<std::vector<DetectedProfile>> list_all_source_profiles(Context& context)
{
    // Discovery reads many folders; it runs on a copy so add_source and remove_source never wait for it.
    auto sources = context.state.sources.with([](ProfileSourceStore& store) { return store.sources; });
    if (!sources)
        return fail(sources.error());
    auto logger = log::get("pellora_lib");
    logger->debug("[LIST_SOURCE_PROFILES] sources={}", debug_list(*sources));
    auto profiles = list_all_source_profiles_impl(*sources, context.folders, context.browsers);
    logger->debug("[LIST_SOURCE_PROFILES] found {} profiles", profiles.size());
    return profiles;
}

Result<std::vector<std::string>> delete_source_profiles(
    Context& context, std::vector<std::string> const& paths, std::optional<std::string> const& request_id)
{
    // The launchers of the profiles deleted go with them, whatever else failed.
    struct DropLaunchers {
        // The destructor runs on each return below, including the one for an id already in use.
        // Declared before ending, it runs after it: the progress entry is closed first, then the
        // launchers are dropped.
        Context& context;
        ~DropLaunchers() { drop_launchers_of_gone_profiles(context.link_desktop); }
    } const dropping { context };
    if (!request_id)
        return delete_source_profiles_impl(paths, context.folders, context.volume_roots);
    auto const& id = *request_id;
    auto& board = context.state.deletions;
    // This must come before ending exists. A refused call that got as far as that guard would end
    // the progress of the deletion already running under the id.
    if (!board.begin(id, paths.size()))
        return fail("A deletion with the request id " + id + " is already running");
    struct EndDeletion {
        DeletionProgress& board;
        std::string const& id;
        ~EndDeletion() { board.end(id); }
    } const ending { board, id };
    // The callbacks hold references to the board and the id, so the report must not outlive this
    // call.
    DeletionReport report;
    report.folder = [&](std::size_t index) { board.set_folder(id, index); };
    report.entries.counted = [&](std::uint64_t entries) { board.set_total(id, entries); };
    report.entries.removed = [&](std::uint64_t entries) { board.set_removed(id, entries); };
    return delete_source_profiles_impl(paths, context.folders, context.volume_roots, report);
}

} // namespace pellora::commands
