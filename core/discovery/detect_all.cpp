#include "core/discovery/detect_all.h"

#include <map>
#include <set>
#include <unordered_set>

#include "core/discovery/chrome_profiles.h"
#include "core/discovery/firefox_profiles.h"
#include "core/log.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

std::string label_of(NativeBrowser family)
{
    return is_firefox_family(family) ? firefox_label(family) : std::string(display_name(family));
}

// "Firefox - default" becomes "Firefox (Snap) - default", and its description and source the same.
void name_the_build(DetectedProfile& profile)
{
    auto const label = label_of(profile.browser);
    auto const with_build = label + " (" + std::string(platform::build_label(profile.build)) + ")";
    for (auto* text : { &profile.name, &profile.description, &profile.source }) {
        if (text->starts_with(label))
            text->replace(0, label.size(), with_build);
    }
}

} // namespace

std::vector<DetectedProfile> detect_all(AppFolders const& folders)
{
    auto found = detect_chrome_style_profiles(get_chrome_dirs(folders));
    auto firefox = detect_firefox_family_profiles(folders.firefox_family);
    found.insert(
        found.end(), std::make_move_iterator(firefox.begin()), std::make_move_iterator(firefox.end()));

    std::vector<DetectedProfile> unique;
    std::unordered_set<std::string> seen;
    for (auto& profile : found) {
        std::error_code ec;
        auto const resolved = fs::canonical(profile.path, ec);
        bool const fresh = seen.insert(profile.path).second;
        if (!ec && !seen.insert(path_text(resolved)).second && resolved.native() != profile.path)
            continue;
        if (fresh)
            unique.push_back(std::move(profile));
    }

    std::map<NativeBrowser, std::set<platform::BrowserBuild>> builds;
    for (auto const& profile : unique)
        builds[profile.browser].insert(profile.build);
    for (auto& profile : unique) {
        if (profile.build != platform::BrowserBuild::Native && builds[profile.browser].size() > 1)
            name_the_build(profile);
    }
    log::get("native_browser")->debug("[native-browser] detect_all found {} profiles", unique.size());
    return unique;
}

} // namespace pellora
