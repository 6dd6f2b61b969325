// core/discovery/scan_directory.h: the browser profiles inside one folder the user chose.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/discovery/detected_profile.h"
#include "core/result.h"
#include "platform/browser_data_dirs.h"

namespace pellora {

// The family a profile's metadata file names in "browser" or "browserEngine" (every launchable browser's
// key: "chrome", "chrome-beta", "brave", ..., "firefox-dev", "zen", "librewolf"; and the engines "orvik",
// "sedrin", "camoufox", "fingerprint-chromium"); none for any other text, compared exactly.
[[nodiscard]] std::optional<NativeBrowser> browser_from_identifier(std::string_view identifier);

// What tells the family of a Chrome-style folder whose own files do not.
struct FamilyClues {
    // The Chrome-style families that can be started, in preference order.
    std::vector<NativeBrowser> installed;
    // The browsers' own data folders.
    std::vector<platform::ChromeDataDir> data_folders;
};

// Every direct subfolder of `folder` that looks like a profile of any family (Chrome-style markers, a
// "prefs.js", or the managed profile metadata file), in listing order, then the folder itself when it looks
// like one. Every profile carries `source`. Fails only with "Not a directory: <folder>"; folders, entries
// and files that cannot be read lead to fallbacks, never to a failure.
//
// A folder holding "Local State" is a Chrome-style user-data folder: only its profiles are listed
// ("Default", "Profile N" and the folders its "Local State" names, never "Guest Profile" or "System
// Profile"), under the names the browser shows for them, and not the folder itself. In a folder holding
// "profiles.ini" the Firefox profiles take the names that file gives them, and the browser's own folders
// ("Crash Reports", "Pending Pings", "Profile Groups") are never listed.
//
// A Chrome-style profile's family is what the folder is: inside one of the browsers' own data folders
// (`clues.data_folders`) that browser, else what its path names (guess_from_path), else, for a folder
// whose family nothing tells, the first of `clues.installed` (the Chrome-style families that can be started,
// in preference order) or, with none installed, chrome. A browser that is not installed is never swapped
// for one that is.
[[nodiscard]] Result<std::vector<DetectedProfile>> scan_directory(
    std::string const& folder, std::string const& source, FamilyClues const& clues = {});

} // namespace pellora
