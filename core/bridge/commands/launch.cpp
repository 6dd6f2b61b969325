#include "core/bridge/commands/launch.h"

#include "core/discovery/running_marks.h"
#include "core/managed/launch_profile.h"
#include "core/managed/launch_settings.h"
#include "core/managed/launch_with_record.h"
#include "platform/process_table.h"

namespace pellora {

namespace {

// One look at the process table and the folder's lock links, as the Profiles list takes it.
bool runs_now(std::string const& path)
{
    return RunningProfiles(platform::list_processes(), native_running_context()).contains(path);
}

Result<json> null_or_error(Result<void> const& done)
{
    if (!done)
        return fail(done.error());
    return json(nullptr);
}

} // namespace

Result<json> launch_profile_command(Context& context, Args const& args)
{
    return null_or_error(
        launch_profile(context.browsers, args.text("profileId"), runs_now, context.browser_streams));
}

Result<json> launch_source_profile_command(Context& context, Args const& args)
{
    return null_or_error(launch_with_record(context.browsers, args.text("path"), args.text("browser"),
        runs_now, { .streams = context.browser_streams }));
}

Result<json> save_launch_settings_command(Context&, Args const& args)
{
    return null_or_error(save_launch_settings(args.text("profilePath"),
        { args.optional_text("launchUrl"), args.optional_text("proxy"),
            args.text_list("proxyBypassRules") }));
}

} // namespace pellora
