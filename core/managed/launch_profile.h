// core/managed/launch_profile.h: launching a library profile by its id and recording when it was opened.
#pragma once

#include <string>

#include "core/app_folders.h"
#include "core/managed/launch_with_record.h"
#include "core/result.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

// Starts the profile's browser (its metadata's `browser`, else "chrome") on the library folder `id` with
// launch_with_record (under `cooldowns`), which notes the start in its metadata (creating the file when it
// is missing). Fails with "Invalid profile ID", "Profile not found: <id>", the folder checks' errors, the
// metadata file's errors or launch_with_record's; a record that cannot be saved once the browser runs is
// the outcome's warning, as with launch_with_record.
[[nodiscard]] Result<LaunchOutcome> launch_profile(platform::BrowserTable const& browsers,
    LaunchCooldowns& cooldowns, AppFolders const& folders, std::string const& id,
    RunningCheck const& is_running, platform::Streams streams = platform::Streams::Inherit);

} // namespace pellora
