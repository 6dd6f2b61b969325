// core/managed/launch_profile.h: launching a library profile by its id and recording when it was opened.
#pragma once

#include <string>

#include "core/app_folders.h"
#include "core/managed/launch_cooldowns.h"
#include "core/result.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

// Starts the profile's browser (its metadata's `browser`, else "chrome") on the library folder `id`
// (spawn_browser, under `cooldowns`), then stores the launch time as `lastOpened` in its metadata. Fails
// with "Invalid profile ID", "Profile not found: <id>", the folder checks' errors, the metadata file's
// errors or spawn_browser's; a failure to save the time is reported although the browser runs.
[[nodiscard]] Result<void> launch_profile(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    AppFolders const& folders, std::string const& id, platform::Streams streams = platform::Streams::Inherit);

} // namespace pellora
