#include "core/bridge/commands/managed.h"

#include <set>

#include "core/discovery/running_marks.h"
#include "core/discovery/source_profiles.h"
#include "core/managed/choose_profile.h"
#include "core/managed/launch_request.h"
#include "core/managed/profile_library.h"
#include "core/text.h"
#include "core/validate_path.h"
#include "platform/process_table.h"

namespace pellora::commands {

namespace fs = std::filesystem;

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

RunningCheck running_check(Context const& context)
{
    return [&folders = context.folders](std::string const& path) {
        return RunningProfiles(platform::list_processes(), native_running_context(folders)).contains(path);
    };
}

std::vector<std::string> check_running_profiles(Context& context, std::vector<std::string> const& paths)
{
    std::vector<std::string> running;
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

Result<LaunchOutcome> launch_profile_url(Context& context, fs::path const& folder, std::string const& browser,
    std::optional<std::string> const& url, bool private_window)
{
    // The address is checked before anything starts, so a refused one never reaches a browser.
    std::optional<std::string> address;
    if (url && !url->empty()) {
        auto checked = checked_web_address(*url);
        if (!checked)
            return fail(checked.error());
        address = std::move(*checked);
    }
    return launch_with_record(context.browsers, context.state.cooldowns, folder, browser,
        running_check(context),
        { .url = std::move(address), .streams = context.browser_streams, .private_window = private_window });
}

Result<LaunchOutcome> open_url(Context& context, std::string const& profile, std::string const& url)
{
    if (auto checked = checked_web_address(url); !checked)
        return fail(checked.error());
    auto targets = start_targets(context);
    if (!targets)
        return fail(targets.error());
    auto target = choose_profile(profile, *targets);
    if (!target)
        return fail(target.error());
    // A discovered profile reached by its name is held to the same folder rules as one the window starts.
    auto folder = validate_path(target->path, context.folders, context.volume_roots);
    if (!folder)
        return fail(folder.error());
    return launch_profile_url(context, *folder, target->browser, url, false);
}

} // namespace pellora::commands
