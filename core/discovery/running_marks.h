// core/discovery/running_marks.h: marking the discovered profiles that a browser runs on now.
#pragma once

#include <vector>

#include "core/app_folders.h"
#include "core/discovery/detected_profile.h"
#include "core/profile/running_profiles.h"

namespace pellora {

// The browsers' default data folders in `folders` and the Firefox-family profiles known by name there, for
// reading command lines.
[[nodiscard]] RunningContext native_running_context(AppFolders const& folders);

// Sets each profile's is_running from one look at the process table and the profiles' lock links.
void mark_running(std::vector<DetectedProfile>& profiles, AppFolders const& folders);

} // namespace pellora
