#include "core/bridge/commands/launch.h"

#include "core/bridge/reply.h"
#include "core/discovery/running_marks.h"
#include "core/managed/launch_profile.h"
#include "core/managed/launch_settings.h"
#include "core/managed/launch_with_record.h"
#include "platform/process_table.h"

namespace pellora {

namespace fs = std::filesystem;

RunningCheck running_check(Context const& context)
{
    // Each call lists the processes afresh, so an answer is not reused for a later launch. The
    // folders are captured by reference and must outlive the returned check.
    return [&folders = context.folders](std::string const& path) {
        return RunningProfiles(platform::list_processes(), native_running_context(folders)).contains(path);
    };
}

Result<json> check_running_profiles_command(Context& context, Args const& args)
{
    auto const& paths = args.text_list("paths");
    json running = json::array();
    if (paths.empty())
        return running;
    RunningProfiles const now(platform::list_processes(), native_running_context(context.folders));
    for (auto const& path : paths) {
        // The path as the lists gave it is the one checked, as the lists check it. Nothing is opened
        // but lock links and the process table, and only a yes or no comes back, so the paths are not
        // resolved first (which would cost more than the check itself).
        if (fs::path(path).is_absolute() && now.contains(path))
            running.push_back(path);
    }
    return running;
}

Result<json> launch_profile_command(Context& context, Args const& args)
{
    return reply(launch_profile(context.browsers, context.state.cooldowns, context.folders,
        args.text("profileId"), running_check(context), context.browser_streams));
}

Result<json> launch_source_profile_command(Context& context, Args const& args)
{
    return reply(launch_with_record(context.browsers, context.state.cooldowns, args.text("path"),
        args.text("browser"), running_check(context), { .streams = context.browser_streams }));
}

Result<json> save_launch_settings_command(Context&, Args const& args)
{
    return reply(save_launch_settings(args.text("profilePath"),
        { args.optional_text("launchUrl"), args.optional_text("proxy"),
            args.text_list("proxyBypassRules") }));
}

} // namespace pellora
