/*
 * Joins the results of the Chrome-style and Firefox-family detectors into one list, then drops
 * repeats by path text. The first hit stays, so the order of the detectors decides which browser
 * and label a folder found twice is shown with.
 */
#include "core/discovery/detect_all.h"

#include <unordered_set>

#include "core/discovery/chrome_profiles.h"
#include "core/discovery/firefox_profiles.h"
#include "core/log.h"

namespace pellora {

std::vector<DetectedProfile> detect_all(AppFolders const& folders)
{
    auto found = detect_chrome_style_profiles(get_chrome_dirs(folders));
    for (auto detector : { detect_firefox_profiles, detect_firefox_dev_profiles, detect_zen_profiles }) {
        auto more = detector(folders.firefox_family);
        found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    std::vector<DetectedProfile> unique;
    std::unordered_set<std::string> seen;
    for (auto& profile : found) {
        // The set holds its own copy of the path, so moving the profile out afterwards does not
        // disturb later comparisons.
        if (seen.insert(profile.path).second)
            unique.push_back(std::move(profile));
    }
    log::get("native_browser")->debug("[native-browser] detect_all found {} profiles", unique.size());
    return unique;
}

} // namespace pellora
