#include "core/discovery/scan_directory.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/discovery/firefox_profiles.h"
#include "core/discovery/guess_from_path.h"
#include "core/files/path_checks.h"
#include "core/files/path_within.h"
#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "core/profile/local_state.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool has_chrome_marker(fs::path const& folder)
{
    return path_exists(folder / "Preferences") || path_exists(folder / "Web Data");
}

NativeBrowser guess_or_chrome(std::string_view folder)
{
    auto guess = guess_from_path(folder);
    return guess == NativeBrowser::Unknown ? NativeBrowser::Chrome : guess;
}

// The family of a Chrome-style folder, from what the folder is: a browser's own data folder (or a folder
// inside one), else what its path names. Only when nothing tells, the first installed Chrome-style
// browser, so that it can be started; with none installed, chrome (or unknown for `keep_unknown`).
NativeBrowser folder_family(std::string_view folder, FamilyClues const& clues, bool keep_unknown = false)
{
    auto const normal = fs::path(folder).lexically_normal();
    for (auto const& dir : clues.data_folders) {
        if (!is_within(normal, dir.folder.lexically_normal()))
            continue;
        if (auto const family = native_browser_from_json_value(dir.family))
            return *family;
    }
    auto const guess = guess_from_path(folder);
    if (guess != NativeBrowser::Unknown)
        return guess;
    if (!clues.installed.empty())
        return clues.installed.front();
    return keep_unknown ? NativeBrowser::Unknown : NativeBrowser::Chrome;
}

// The profiles of a Chrome-style user-data folder, named as the browser shows them.
std::vector<DetectedProfile> user_data_profiles(
    fs::path const& folder, std::string const& source, FamilyClues const& clues)
{
    std::vector<DetectedProfile> profiles;
    auto const state = read_local_state(folder);
    auto const family = folder_family(path_text(folder), clues);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        auto const& sub = it->path();
        auto const name = path_text(sub.filename());
        auto const own
            = state ? state->names.find(name) : std::map<std::string, std::string>::const_iterator {};
        bool const named = state && own != state->names.end();
        // The browser's guest and system profiles are its own, never the user's.
        if (name == "Guest Profile" || name == "System Profile" || name.starts_with("."))
            continue;
        if (!named && name != "Default" && !name.starts_with("Profile "))
            continue;
        if (!is_folder(sub) || (!named && !has_chrome_marker(sub)))
            continue;
        auto const path = path_text(sub);
        profiles.push_back({ family, named && !own->second.empty() ? own->second : name, path,
            "Profile at " + path, source });
    }
    return profiles;
}

// In a Firefox-family folder, the folders the browser keeps beside its profiles.
bool is_firefox_service_folder(std::string_view name)
{
    return name == "Crash Reports" || name == "Pending Pings" || name == "Profile Groups";
}

// The name "profiles.ini" gives the subfolder; the folder's own name when it gives none.
std::string firefox_profile_name(
    std::vector<ProfilesIniFolder> const& listed, fs::path const& sub, std::string const& name)
{
    for (auto const& entry : listed) {
        // Compared as normalized text without looking at the disk: "/a/./b" equals "/a/b", but a
        // link and its target stay different. The first entry with a name wins.
        if (!entry.name.empty() && entry.folder.lexically_normal() == sub.lexically_normal())
            return entry.name;
    }
    return name;
}

// The family a managed profile's metadata names; the folder's guess when it names one we do not know.
NativeBrowser metadata_browser(fs::path const& meta_file, std::string const& folder)
{
    auto text = read_text_file(meta_file, Links::Refuse);
    if (!text)
        return guess_or_chrome(folder);
    auto const meta = parse_json(*text);
    if (!meta || !meta->is_object())
        return guess_or_chrome(folder);
    // The first key that holds a string decides, even when its text is unknown: "browser": "x"
    // beside "browserEngine": "camoufox" gives the path's guess, not Firefox. A "browser" that is
    // missing or not a string lets "browserEngine" speak. The guess used for unknown text may stay
    // Unknown, while the other fallbacks here turn that into Chrome.
    for (auto const* key : { "browser", "browserEngine" }) {
        auto it = meta->find(key);
        if (it != meta->end() && it->is_string())
            return browser_from_identifier(it->get_ref<std::string const&>())
                .value_or(guess_from_path(folder));
    }
    return guess_or_chrome(folder);
}

std::string managed_profile_name(fs::path const& subfolder, std::string const& name)
{
    auto const name_file = subfolder / ".profile-name";
    if (!path_exists(name_file))
        return name;
    // The text of the name file replaces the folder's name without surrounding blanks; a file that
    // exists but cannot be read gives the folder's own name, trimmed.
    if (auto text = read_text_file(name_file, Links::Refuse))
        return std::string(trim(*text));
    return std::string(trim(name));
}

// The last component of the folder text; none for the root, "." or a path ending in "..".
std::optional<std::string> last_component(std::string const& folder)
{
    std::optional<std::string> last;
    for (auto const& part : fs::path(folder).relative_path()) {
        auto const text = part.string();
        // A trailing slash yields an empty last part and "/a/b/." a last ".", so both "/a/b/" and
        // "/a/b/." give "b". A leading "." is kept for the moment, so that "." alone is recognized
        // below.
        if (text.empty() || (text == "." && last))
            continue;
        last = text;
    }
    if (!last || *last == "." || *last == "..")
        return std::nullopt;
    // File names may be any bytes, so the result is made valid UTF-8 for display.
    return lossy_utf8(*last);
}

} // namespace

std::optional<NativeBrowser> browser_from_identifier(std::string_view identifier)
{
    struct Row {
        std::string_view identifier;
        NativeBrowser family;
    };
    static constexpr Row kRows[] = {
        { "chrome", NativeBrowser::Chrome },
        { "brave", NativeBrowser::Brave },
        { "edge", NativeBrowser::Edge },
        { "chromium", NativeBrowser::Chromium },
        { "arc", NativeBrowser::Arc },
        { "firefox", NativeBrowser::Firefox },
        { "vivaldi", NativeBrowser::Vivaldi },
        { "opera", NativeBrowser::Opera },
        // The browsers that became launchable later: a profile made for one of them says so.
        { "firefox-dev", NativeBrowser::FirefoxDev },
        { "zen", NativeBrowser::Zen },
        { "chrome-beta", NativeBrowser::ChromeBeta },
        { "chrome-dev", NativeBrowser::ChromeDev },
        { "brave-beta", NativeBrowser::BraveBeta },
        { "brave-nightly", NativeBrowser::BraveNightly },
        { "edge-beta", NativeBrowser::EdgeBeta },
        { "edge-dev", NativeBrowser::EdgeDev },
        { "vivaldi-snapshot", NativeBrowser::VivaldiSnapshot },
        { "librewolf", NativeBrowser::LibreWolf },
        { "floorp", NativeBrowser::Floorp },
        { "waterfox", NativeBrowser::Waterfox },
        { "orvik", NativeBrowser::Chrome },
        { "sedrin", NativeBrowser::Firefox },
        { "camoufox", NativeBrowser::Firefox },
        { "fingerprint-chromium", NativeBrowser::Chrome },
    };
    for (auto const& row : kRows) {
        if (row.identifier == identifier)
            return row.family;
    }
    return std::nullopt;
}

Result<std::vector<DetectedProfile>> scan_directory(
    std::string const& folder, std::string const& source, FamilyClues const& clues)
{
    if (!is_folder(folder))
        return fail("Not a directory: " + folder);
    fs::path const self(folder);
    if (path_exists(self / "Local State"))
        return user_data_profiles(self, source, clues);

    bool const firefox_root = path_exists(self / "profiles.ini");
    auto const listed = firefox_root ? firefox_profiles_in(self) : std::vector<ProfilesIniFolder> {};
    std::vector<DetectedProfile> profiles;
    // Every Chrome-style profile directly in the folder has the folder's family: it is worked out once, as
    // it is compared with each of the browsers' data folders.
    std::optional<NativeBrowser> family_of_folder;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be listed still gets its own markers tested below.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        auto const& sub = it->path();
        // The listing's own type, links followed: only links and unknown types take a look of their own.
        std::error_code type_ec;
        if (!it->is_directory(type_ec))
            continue;
        auto const name = path_text(sub.filename());
        if (name.starts_with(".") || (firefox_root && is_firefox_service_folder(name)))
            continue;
        bool const chrome = has_chrome_marker(sub);
        bool const nested = has_chrome_marker(sub / "Default");
        bool const managed = path_exists(sub / ".profile-meta.json");
        auto const path = path_text(sub);
        if (!chrome && !nested && !managed) {
            if (path_exists(sub / "prefs.js"))
                profiles.push_back({ NativeBrowser::Firefox, firefox_profile_name(listed, sub, name), path,
                    "Firefox profile at " + path, source });
        } else if (managed) {
            profiles.push_back({ metadata_browser(sub / ".profile-meta.json", folder),
                managed_profile_name(sub, name), path, "Profile at " + path, source });
        } else {
            if (!family_of_folder)
                family_of_folder = folder_family(folder, clues);
            profiles.push_back({ *family_of_folder, name, path, "Profile at " + path, source });
        }
    }

    bool const chrome = path_exists(self / "Preferences") || path_exists(self / "Default" / "Preferences");
    bool const firefox = path_exists(self / "prefs.js");
    bool const managed = path_exists(self / ".profile-meta.json");
    if (chrome || firefox || managed) {
        auto const family = firefox ? NativeBrowser::Firefox
            : chrome                ? folder_family(folder, clues, true)
                                    : guess_from_path(folder);
        profiles.push_back(
            { family, last_component(folder).value_or("Unknown"), folder, "Profile at " + folder, source });
    }
    return profiles;
}

} // namespace pellora
