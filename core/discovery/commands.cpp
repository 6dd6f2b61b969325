/*
 * Answers the list of profile sources from the state shared by all commands, which is reached only
 * through its guard.
 */
#include "core/discovery/commands.h"

#include "core/bridge/command_table.h"

namespace pellora {

Result<json> list_sources_command(Context& context, Args const&)
{
    // The JSON is built inside the guarded call, so the reply holds its own copy and no reference
    // to the store outlives the access.
    return context.state.sources.with([](ProfileSourceStore& store) { return json(store.sources); });
}

Result<json> add_source_command(Context&, Args const&) { return not_built("add_source"); }
Result<json> remove_source_command(Context&, Args const&) { return not_built("remove_source"); }
Result<json> list_all_source_profiles_command(Context&, Args const&) { return not_built("list_all_source_profiles"); }
Result<json> delete_source_profiles_command(Context&, Args const&) { return not_built("delete_source_profiles"); }
Result<json> scan_custom_path_command(Context&, Args const&) { return not_built("scan_custom_path"); }

} // namespace pellora
