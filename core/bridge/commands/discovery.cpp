#include "core/bridge/commands/discovery.h"

#include "core/bridge/reply.h"
#include "core/discovery/delete_source_profiles.h"
#include "core/discovery/source_profiles.h"
#include "core/log.h"
#include "core/text.h"

namespace pellora {

namespace {

// The list as a debug line shows it: ["a", "b"].
std::string debug_list(std::vector<std::string> const& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += json(items[i]).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return text + "]";
}

// Runs a change of the store under the lock (its file write included) and answers the list after it.
template <class Change> Result<json> change_sources(Context& context, Change&& change)
{
    auto answer = context.state.sources.with([&](ProfileSourceStore& store) -> Result<json> {
        if (auto changed = change(store); !changed)
            return fail(changed.error());
        return json(store.sources);
    });
    if (!answer)
        return fail(answer.error());
    return *answer;
}

} // namespace

Result<json> list_sources_command(Context& context, Args const&)
{
    return context.state.sources.with([](ProfileSourceStore& store) { return json(store.sources); });
}

Result<json> take_sources_notice_command(Context& context, Args const&)
{
    return context.state.sources.with([](ProfileSourceStore& store) -> json {
        auto notice = store.take_notice();
        if (!notice)
            return nullptr;
        return { { "file", path_text(store.file) }, { "problem", notice->problem },
            { "copy", notice->copy ? json(path_text(*notice->copy)) : json(nullptr) },
            { "message", notice->message } };
    });
}

Result<json> add_source_command(Context& context, Args const& args)
{
    return change_sources(context, [&](ProfileSourceStore& store) { return store.add(args.text("path")); });
}

Result<json> remove_source_command(Context& context, Args const& args)
{
    return change_sources(
        context, [&](ProfileSourceStore& store) { return store.remove(args.text("path")); });
}

Result<json> list_all_source_profiles_command(Context& context, Args const&)
{
    // Discovery reads many folders; it runs on a copy so add_source and remove_source never wait for it.
    auto sources = context.state.sources.with([](ProfileSourceStore& store) { return store.sources; });
    if (!sources)
        return fail(sources.error());
    auto logger = log::get("pellora_lib");
    logger->debug("[LIST_SOURCE_PROFILES] sources={}", debug_list(*sources));
    auto profiles = list_all_source_profiles_impl(*sources, context.folders, context.browsers);
    logger->debug("[LIST_SOURCE_PROFILES] found {} profiles", profiles.size());
    return json(profiles);
}

Result<json> delete_source_profiles_command(Context& context, Args const& args)
{
    auto const& paths = args.text_list("paths");
    auto const& id = args.optional_text("requestId");
    if (!id)
        return json(delete_source_profiles_impl(paths, context.folders, context.volume_roots));
    auto& board = context.state.deletions;
    if (!board.begin(*id, paths.size()))
        return fail("A deletion with the request id " + *id + " is already running");
    struct EndDeletion {
        DeletionProgress& board;
        std::string const& id;
        ~EndDeletion() { board.end(id); }
    } const ending { board, *id };
    DeletionReport report;
    report.folder = [&](std::size_t index) { board.set_folder(*id, index); };
    report.entries.counted = [&](std::uint64_t entries) { board.set_total(*id, entries); };
    report.entries.removed = [&](std::uint64_t entries) { board.set_removed(*id, entries); };
    return json(delete_source_profiles_impl(paths, context.folders, context.volume_roots, report));
}

Result<json> delete_progress_command(Context& context, Args const& args)
{
    auto status = context.state.deletions.status(args.text("requestId"));
    if (!status)
        return json(nullptr);
    return json { { "folder", status->folder }, { "folders", status->folders },
        { "removed_entries", status->removed_entries }, { "total_entries", status->total_entries } };
}

Result<json> deletion_refusals_command(Context& context, Args const& args)
{
    return json(deletion_refusals_impl(args.text_list("paths"), context.folders, context.volume_roots));
}

Result<json> scan_custom_path_command(Context& context, Args const& args)
{
    return reply(
        scan_custom_path_impl(args.text("path"), context.folders, context.volume_roots, context.browsers));
}

} // namespace pellora
