/*
 * Decides whether a running browser forbids deleting a profile folder, and words the refusal. The
 * running set is asked about the folder itself first, then about the folders tied to the lists
 * that name it, and the first hit supplies the message. The browser named there comes from a chain
 * of clues, from the lists down to a guess from the path, which stops at the first one that tells.
 */
#include "core/discovery/profile_in_use.h"

#include <algorithm>
#include <cctype>

#include "core/discovery/guess_from_path.h"
#include "core/discovery/scan_directory.h"
#include "core/files/path_checks.h"
#include "core/profile/metadata_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

std::string shown_family(NativeBrowser family)
{
    return family == NativeBrowser::Unknown ? std::string("a browser") : std::string(display_name(family));
}

} // namespace

std::string browser_shown_for(
    fs::path const& folder, std::optional<BrowserListEdit> const& lists, AppFolders const& folders)
{
    if (lists)
        return shown_family(lists->family);
    if (path_exists(folder / kMetadataFileName)) {
        if (auto metadata = read_profile_metadata_in(folder); metadata && metadata->browser) {
            if (auto family = browser_from_identifier(*metadata->browser))
                return shown_family(*family);
        }
    }
    if (path_exists(folder / "prefs.js"))
        return shown_family(NativeBrowser::Firefox);
    // Only a direct child of a listed folder matches: for /c, /c/Default does and /c/Default/Cache
    // does not.
    for (auto const& dir : folders.chrome_data) {
        if (folder.parent_path() == dir.folder) {
            if (auto family = native_browser_from_json_value(dir.family))
                return shown_family(*family);
        }
    }
    return shown_family(guess_from_path(path_text(folder)));
}

std::optional<std::string> in_use_refusal(fs::path const& canonical, std::string const& shown,
    std::optional<BrowserListEdit> const& lists, RunningProfiles const& running, AppFolders const& folders)
{
    if (running.contains(path_text(canonical)))
        return shown + " is in use by " + browser_shown_for(canonical, lists, folders) + "; close it first";
    if (!lists)
        return std::nullopt;
    auto const& check = lists->folders_in_use_check;
    bool const busy = running.contains(path_text(lists->data_folder))
        || std::any_of(
            check.begin(), check.end(), [&](fs::path const& f) { return running.contains(path_text(f)); });
    if (!busy)
        return std::nullopt;
    auto browser = shown_family(lists->family);
    // The name opens the sentence here, so "a browser" becomes "A browser"; toupper is undefined
    // for negative values, hence the cast to unsigned char.
    browser.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(browser.front())));
    return browser + " is running on " + path_text(lists->data_folder) + "; close it first to delete "
        + shown;
}

} // namespace pellora
