#include "core/bridge/commands/open_url_commands.h"

#include <set>

#include "core/bridge/commands/launch.h"
#include "core/bridge/reply.h"
#include "core/discovery/source_profiles.h"
#include "core/managed/choose_profile.h"
#include "core/managed/launch_request.h"
#include "core/managed/launch_with_record.h"
#include "core/managed/profile_library.h"
#include "core/text.h"
#include "core/validate_path.h"

namespace pellora {

namespace {

Result<json> start_on_url(
    Context& context, std::string const& path, std::string const& browser, std::string const& url)
{
    // The address is checked before anything starts, so a refused one never reaches a browser.
    auto checked = checked_web_address(url);
    if (!checked)
        return fail(checked.error());
    return reply(launch_with_record(context.browsers, context.state.cooldowns, path, browser,
        running_check(context), { .url = std::move(*checked), .streams = context.browser_streams }));
}

// Library profiles first, then discovered ones; a folder found twice (a source that holds the library,
// a source added twice) is one target.
Result<std::vector<ProfileTarget>> start_targets(Context& context)
{
    auto managed = list_profiles(context.folders);
    if (!managed)
        return fail(managed.error());
    auto sources = context.state.sources.with([](ProfileSourceStore& store) { return store.sources; });
    if (!sources)
        return fail(sources.error());
    std::vector<ProfileTarget> targets;
    std::set<std::string> seen;
    for (auto const& profile : *managed) {
        auto path = path_text(profile.path);
        if (seen.insert(path).second)
            targets.push_back({ profile.id, profile.name, std::move(path), profile.browser });
    }
    for (auto const& profile : list_all_source_profiles_impl(*sources, context.folders, context.browsers)) {
        if (seen.insert(profile.path).second)
            targets.push_back(
                { profile.path, profile.name, profile.path, std::string(json_value(profile.browser)) });
    }
    return targets;
}

} // namespace

Result<json> launch_profile_url_command(Context& context, Args const& args)
{
    return start_on_url(context, args.text("path"), args.text("browser"), args.text("url"));
}

Result<json> open_url_command(Context& context, Args const& args)
{
    if (auto checked = checked_web_address(args.text("url")); !checked)
        return fail(checked.error());
    auto targets = start_targets(context);
    if (!targets)
        return fail(targets.error());
    auto target = choose_profile(args.text("profile"), *targets);
    if (!target)
        return fail(target.error());
    // A discovered profile reached by its name is held to the same folder rules as one the window starts.
    auto folder = validate_path(target->path, context.folders, context.volume_roots);
    if (!folder)
        return fail(folder.error());
    return start_on_url(context, path_text(*folder), target->browser, args.text("url"));
}

} // namespace pellora
