/*
 * Entry points for the profile commands, sharing one signature that takes the context and
 * arguments and returns JSON or an error. Listing browsers works from the context's browsers; the
 * others answer through not_built with their own command name.
 */
#include "core/managed/commands.h"

#include "core/bridge/command_table.h"
#include "core/managed/installed_browsers.h"

namespace pellora {

Result<json> list_profiles_command(Context&, Args const&) { return not_built("list_profiles"); }
Result<json> create_profile_command(Context&, Args const&) { return not_built("create_profile"); }
Result<json> import_profile_command(Context&, Args const&) { return not_built("import_profile"); }
Result<json> delete_profile_command(Context&, Args const&) { return not_built("delete_profile"); }
Result<json> launch_profile_command(Context&, Args const&) { return not_built("launch_profile"); }
Result<json> launch_source_profile_command(Context&, Args const&) { return not_built("launch_source_profile"); }

// The arguments are ignored, so the answer depends on the context alone.
Result<json> list_installed_browsers_command(Context& context, Args const&)
{
    return json(list_installed_browsers_impl(context.browsers));
}

} // namespace pellora
