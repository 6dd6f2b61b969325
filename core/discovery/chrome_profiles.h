// core/discovery/chrome_profiles.h: the profiles Chrome-style browsers keep in their own data folders.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "core/app_folders.h"
#include "core/discovery/detected_profile.h"

namespace pellora {

using ChromeDirs = std::vector<std::pair<NativeBrowser, std::filesystem::path>>;

// The data folders of the Chrome-style browsers of the folders' platform, in a fixed order, whether or not
// the browsers are installed; empty when the home folder is unknown.
[[nodiscard]] ChromeDirs get_chrome_dirs(AppFolders const& folders);

// Every "Default" or "Profile N" folder holding "Preferences" or "Web Data", and every folder the data
// folder's "Local State" lists as a profile ("Custom", made with --profile-directory=Custom), in each data
// folder, family by family in the folders' order, each folder in listing order, never the browser's own
// "Guest Profile" or "System Profile"; named by the family and the name the browser shows for it
// ("Chromium - Work", from "Local State"), else the folder's name.
// Folders that are missing or cannot be read contribute nothing; never fails.
[[nodiscard]] std::vector<DetectedProfile> detect_chrome_style_profiles(ChromeDirs const& dirs);

} // namespace pellora
