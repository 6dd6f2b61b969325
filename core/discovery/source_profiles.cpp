#include "core/discovery/source_profiles.h"

#include "core/discovery/detect_all.h"
#include "core/discovery/running_marks.h"
#include "core/discovery/scan_directory.h"
#include "core/files/path_within.h"
#include "core/log.h"
#include "core/managed/installed_browsers.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<NativeBrowser> installed_chrome_families(platform::BrowserTable const& browsers)
{
    std::vector<NativeBrowser> families;
    for (auto const& row : browsers) {
        auto family = native_browser_from_json_value(row.key);
        if (family && is_chrome_style(*family) && get_browser_binary(browsers, row.key))
            families.push_back(*family);
    }
    return families;
}

void mark_installed(std::vector<DetectedProfile>& profiles, platform::BrowserTable const& browsers)
{
    // "unknown" starts with the first installed Chrome-style browser.
    bool const any_chrome_style = !installed_chrome_families(browsers).empty();
    for (auto& profile : profiles) {
        profile.browser_installed = profile.browser == NativeBrowser::Unknown
            ? any_chrome_style
            : get_browser_binary(browsers, json_value(profile.browser)).has_value();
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
