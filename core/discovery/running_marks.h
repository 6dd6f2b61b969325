// core/discovery/running_marks.h: marking the discovered profiles that a browser runs on now.
#pragma once

#include <vector>

#include "core/discovery/detected_profile.h"
#include "core/profile/running_profiles.h"

namespace pellora {

// This machine's browsers' default data folders and the Firefox-family profiles known by name, for
// reading command lines.
[[nodiscard]] RunningContext native_running_context();

// Sets each profile's is_running from one look at the process table and the profiles' lock links.
void mark_running(std::vector<DetectedProfile>& profiles);

} // namespace pellora
