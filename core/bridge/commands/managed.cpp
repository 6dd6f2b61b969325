/*
 * Passes the library commands on to the profile library with the context's folders, and turns each
 * outcome into a reply. Creating and deleting also hand over the volume roots.
 */
#include "core/bridge/commands/managed.h"

#include "core/bridge/reply.h"
#include "core/managed/installed_browsers.h"
#include "core/managed/profile_library.h"

namespace pellora {

Result<json> list_profiles_command(Context& context, Args const&)
{
    return reply(list_profiles(context.folders));
}

Result<json> create_profile_command(Context& context, Args const& args)
{
    return reply(create_profile(args.text("browser"), args.text("name"), args.optional_text("baseDir"),
        context.folders, context.volume_roots));
}

Result<json> import_profile_command(Context& context, Args const& args)
{
    return reply(
        import_profile(args.text("sourcePath"), args.text("browser"), args.text("name"), context.folders));
}

Result<json> delete_profile_command(Context& context, Args const& args)
{
    return reply(delete_profile(args.text("id"), context.folders, context.volume_roots));
}

Result<json> list_installed_browsers_command(Context& context, Args const&)
{
    // The list is converted directly, without `reply`, because this command has no failure to pass
    // on; no browsers is still a successful answer.
    return json(list_installed_browsers_impl(context.browsers));
}

} // namespace pellora
