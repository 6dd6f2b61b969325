/*
 * Builds the list of library profiles from folder scans, and separately works out which build of
 * its browser would start each one. The profiles come out of list_profiles with the default native
 * build, so a caller that needs the real one passes the list to mark_builds afterwards.
 */
#include <map>

#include "core/files/path_checks.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/spawn_browser.h"
#include "core/profile/scanner.h"
#include "core/text.h"

namespace pellora {

Result<std::vector<Profile>> list_profiles(AppFolders const& folders)
{
    auto infos = scan_profiles_with_metadata(profiles_base_dir(folders));
    if (!infos)
        return fail(infos.error());
    for (auto const& snap_library : folders.snap_libraries) {
        if (!is_folder(snap_library))
            continue;
        if (auto more = scan_profiles_with_metadata(snap_library))
            infos->insert(
                infos->end(), std::make_move_iterator(more->begin()), std::make_move_iterator(more->end()));
    }
    std::vector<Profile> profiles;
    profiles.reserve(infos->size());
    for (auto const& info : *infos)
        profiles.push_back(from_info(info));
    return profiles;
}

void mark_builds(std::vector<Profile>& profiles, platform::BrowserTable const& browsers)
{
    // A browser with only its own package starts every profile the same way; only sandboxes look at the
    // folder.
    std::map<std::string, bool> sandboxed;
    for (auto& profile : profiles) {
        // The answer is kept per browser key for this call: ten "chrome" profiles cost one
        // browser_installs lookup.
        auto known = sandboxed.find(profile.browser);
        if (known == sandboxed.end()) {
            auto const installs = browser_installs(browsers, launch_family(browsers, profile.browser));
            bool any = false;
            for (auto const& install : installs)
                any = any || install.build != platform::BrowserBuild::Native;
            // True as soon as one install is not native: with a native and a Flatpak build,
            // plan_launch has to decide for each folder.
            known = sandboxed.emplace(profile.browser, any).first;
        }
        // Set first, so that no earlier value survives when planning is skipped or fails.
        profile.build = platform::BrowserBuild::Native;
        if (!known->second)
            continue;
        if (auto planned = plan_launch(browsers, path_text(profile.path), profile.browser))
            profile.build = planned->build;
    }
}

} // namespace pellora
