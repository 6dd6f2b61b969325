// core/discovery/chrome_profiles.h: the profiles Chrome-style browsers keep in their own data folders.
#pragma once

#include <filesystem>
#include <vector>

#include "core/app_folders.h"
#include "core/discovery/detected_profile.h"

namespace pellora {

// One browser's data folder and the build (own package, Flatpak, Snap) that keeps it.
struct ChromeDir {
    NativeBrowser family = NativeBrowser::Unknown;
    std::filesystem::path folder;
    platform::BrowserBuild build = platform::BrowserBuild::Native;

    bool operator==(ChromeDir const&) const = default;
};
using ChromeDirs = std::vector<ChromeDir>;

// The data folders of the Chrome-style browsers of the folders' platform, in a fixed order, whether or not
// the browsers are installed; empty when the home folder is unknown.
[[nodiscard]] ChromeDirs get_chrome_dirs(AppFolders const& folders);

// Every "Default" or "Profile N" folder holding "Preferences" or "Web Data", and every folder the data
// folder's "Local State" lists as a profile ("Custom", made with --profile-directory=Custom), in each data
// folder, family by family in the folders' order, each folder in listing order, never the browser's own
// "Guest Profile" or "System Profile"; named by the family and the name the browser shows for it
// ("Chromium - Work", from "Local State"), else the folder's name. Each carries its data folder's build.
// Opera keeps its main profile in the data folder itself (it holds "Preferences"), named "<label> -
// Default", and its side profiles in "_side_profiles/<id>/", each named by the "name" of its
// "<id>_sideprofile.json" (beside or inside that folder; the id when there is none); a side profile Opera
// clears when it quits ("side-profile-clear-on-exit") is not listed.
// Folders that are missing or cannot be read contribute nothing; never fails.
[[nodiscard]] std::vector<DetectedProfile> detect_chrome_style_profiles(ChromeDirs const& dirs);

} // namespace pellora
