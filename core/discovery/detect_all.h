// core/discovery/detect_all.h: the profiles of every installed browser, from their own data folders.
#pragma once

#include <vector>

#include "core/app_folders.h"
#include "core/discovery/detected_profile.h"

namespace pellora {

// The Chrome-style profiles, then the Firefox family's, from the browsers' folders in `folders` (each
// browser's own package, Flatpak and Snap), with later profiles whose path text or resolved path equals an
// earlier one's left out (a Snap's ~/snap/<name>/current is a link to the revision that runs). Where one
// browser has profiles in the folders of two builds, the sandboxed builds' say which they are
// ("Firefox (Snap) - default"). Never fails.
[[nodiscard]] std::vector<DetectedProfile> detect_all(AppFolders const& folders);

} // namespace pellora
