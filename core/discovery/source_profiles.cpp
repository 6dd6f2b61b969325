#include "core/discovery/source_profiles.h"

#include <algorithm>
#include <map>

#include "core/discovery/detect_all.h"
#include "core/discovery/running_marks.h"
#include "core/discovery/scan_directory.h"
#include "core/files/path_within.h"
#include "core/log.h"
#include "core/managed/installed_browsers.h"
#include "core/managed/launch_command.h"
#include "core/managed/spawn_browser.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<NativeBrowser> installed_chrome_families(platform::BrowserTable const& browsers)
{
    std::vector<NativeBrowser> families;
    for (auto const& row : browsers) {
        auto family = native_browser_from_json_value(row.key);
        // Rows whose key is no known browser, is not Chrome-style or has no binary are left out.
        if (family && is_chrome_style(*family) && get_browser_binary(browsers, row.key))
            families.push_back(*family);
    }
    return families;
}

void mark_installed(std::vector<DetectedProfile>& profiles, platform::BrowserTable const& browsers)
{
    struct Starter {
        std::string family; // what launch_family makes of the profile's ("unknown" is a Chrome-style one)
        std::string name;
        std::vector<BrowserInstall> installs;
        bool sandboxed = false;
    };
    // Looked up once per family, not once per profile.
    std::map<NativeBrowser, Starter> starters;
    for (auto& profile : profiles) {
        auto known = starters.find(profile.browser);
        if (known == starters.end()) {
            auto family = launch_family(browsers, json_value(profile.browser));
            auto installs = browser_installs(browsers, family);
            bool const sandboxed = std::any_of(installs.begin(), installs.end(),
                [](auto const& install) { return install.build != platform::BrowserBuild::Native; });
            auto name = browser_display_name(browsers, family);
            known = starters
                        .emplace(profile.browser,
                            Starter { std::move(family), std::move(name), std::move(installs), sandboxed })
                        .first;
        }
        auto const& starter = known->second;
        profile.start_problem.reset();
        profile.browser_installed = !starter.installs.empty();
        if (starter.installs.empty())
            continue;
        if (!starter.sandboxed) {
            profile.build = platform::BrowserBuild::Native;
            continue;
        }
        auto const folder = opened_folder(starter.family, profile.path);
        if (auto chosen = install_for_folder(starter.installs, folder, starter.name)) {
            profile.build = chosen->build;
        } else {
            // Installed, but only as a sandbox that cannot open the folder: it is not started there.
            profile.browser_installed = false;
            profile.build = starter.installs.front().build;
            profile.start_problem = chosen.error();
        }
    }
}

std::vector<DetectedProfile> list_all_source_profiles_impl(std::vector<std::string> const& sources,
    AppFolders const& folders, platform::BrowserTable const& browsers)
{
    auto result = detect_all(folders);
    FamilyClues const clues { installed_chrome_families(browsers), folders.chrome_data };
    for (auto const& source : sources) {
        auto found = scan_directory(source, source, clues);
        if (!found) {
            log::get("pellora_lib::profile_scanner")
                ->warn("Failed to scan source '{}': {}", source, found.error());
            continue;
        }
        result.insert(
            result.end(), std::make_move_iterator(found->begin()), std::make_move_iterator(found->end()));
    }
    mark_running(result, folders);
    mark_installed(result, browsers);
    return result;
}

Result<std::vector<DetectedProfile>> scan_custom_path_impl(fs::path const& path, AppFolders const& folders,
    std::vector<fs::path> const& volume_roots, platform::BrowserTable const& browsers)
{
    std::error_code ec;
    auto canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Invalid path '" + path_text(path) + "': " + error_text(ec));
    if (!fs::is_directory(canonical, ec))
        return fail("Not a directory: " + path_text(path));
    if (folders.home && !within_home_or_volumes(canonical, folders.home, volume_roots))
        return fail("Cannot scan outside home directory or mounted volumes");
    auto const text = path_text(canonical);
    auto found = scan_directory(text, text, { installed_chrome_families(browsers), folders.chrome_data });
    if (found) {
        mark_running(*found, folders);
        mark_installed(*found, browsers);
    }
    return found;
}

} // namespace pellora
