#include "core/bridge/commands/managed.h"

#include "core/managed/installed_browsers.h"
#include "core/managed/launch_profile.h"
#include "core/managed/profile_library.h"
#include "core/managed/spawn_browser.h"

namespace pellora {

namespace {

Result<json> null_or_error(Result<void> const& done)
{
    if (!done)
        return fail(done.error());
    return json(nullptr);
}

} // namespace

Result<json> list_profiles_command(Context&, Args const&)
{
    auto profiles = list_profiles();
    if (!profiles)
        return fail(profiles.error());
    return json(*profiles);
}

Result<json> create_profile_command(Context& context, Args const& args)
{
    auto profile = create_profile(
        args.text("browser"), args.text("name"), args.optional_text("baseDir"), context.volume_roots);
    if (!profile)
        return fail(profile.error());
    return json(*profile);
}

Result<json> import_profile_command(Context&, Args const& args)
{
    auto profile = import_profile(args.text("sourcePath"), args.text("browser"), args.text("name"));
    if (!profile)
        return fail(profile.error());
    return json(*profile);
}

Result<json> delete_profile_command(Context& context, Args const& args)
{
    return null_or_error(delete_profile(args.text("id"), context.volume_roots));
}

Result<json> launch_profile_command(Context& context, Args const& args)
{
    return null_or_error(launch_profile(context.browsers, args.text("profileId"), context.browser_streams));
}

Result<json> launch_source_profile_command(Context& context, Args const& args)
{
    return null_or_error(
        spawn_browser(context.browsers, args.text("path"), args.text("browser"), context.browser_streams));
}

Result<json> list_installed_browsers_command(Context& context, Args const&)
{
    return json(list_installed_browsers_impl(context.browsers));
}

} // namespace pellora
