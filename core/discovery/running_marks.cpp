#include "core/discovery/running_marks.h"

#include "core/discovery/firefox_profiles.h"
#include "platform/browser_data_dirs.h"

namespace pellora {

RunningContext native_running_context(AppFolders const& folders)
{
    RunningContext context;
    auto const executables = platform::chrome_executables();
    for (auto const& dir : folders.chrome_data) {
        for (auto const& executable : executables) {
            if (executable.family == dir.family)
                context.chrome_defaults.push_back({ executable.names, dir.folder });
        }
    }
    for (auto& named : firefox_family_named_profiles(folders.firefox_family))
        context.firefox_named.emplace_back(std::move(named.name), std::move(named.folder));
    context.firefox_executable_names = platform::firefox_executable_names();
    return context;
}

void mark_running(std::vector<DetectedProfile>& profiles, AppFolders const& folders)
{
    // Leaves before the process table is read when there is nothing to mark.
    if (profiles.empty())
        return;
    RunningProfiles const running(platform::list_processes(), native_running_context(folders));
    for (auto& profile : profiles)
        profile.is_running = running.contains(profile.path);
}

} // namespace pellora
