// core/discovery/detect_all.h: the profiles of every installed browser, from their own data folders.
#pragma once

#include <vector>

#include "core/app_folders.h"
#include "core/discovery/detected_profile.h"

namespace pellora {

// The Chrome-style profiles, then Firefox's, Firefox Developer Edition's and Zen's, from the browsers'
// folders in `folders`, with later profiles whose path text equals an earlier one's left out. Never fails.
[[nodiscard]] std::vector<DetectedProfile> detect_all(AppFolders const& folders);

} // namespace pellora
