// core/managed/spawn_browser.h: starting a browser on a profile folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/managed/launch_cooldowns.h"
#include "core/managed/launch_request.h"
#include "core/result.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

// The arguments that point a browser of the family at a profile folder: "-profile <path> -no-remote"
// for exactly "firefox"; for any other key "--user-data-dir=<path> --no-first-run
// --no-default-browser-check", except for a profile inside a Chrome-style user-data folder (its parent
// holds "Local State" and it holds none itself), which is opened as the browser keeps it:
// "--user-data-dir=<parent> --profile-directory=<folder name>" and the same two options. (Pointing
// --user-data-dir at such a profile would make the browser start a new, empty profile inside it.)
[[nodiscard]] std::vector<std::string> browser_arguments(std::string_view key, std::string const& path);

// The browser a profile of the family `key` starts with: the key itself, except that "unknown" (a folder
// whose family nothing tells) is the first installed Chrome-style browser of the table, else "chrome".
[[nodiscard]] std::string launch_family(platform::BrowserTable const& browsers, std::string_view key);

// Why the browser of `key` cannot be started: "<Browser> is not installed" ("Chromium is not installed")
// for a browser of the table, "Browser '<key>' not found on system" for a key the table does not know.
[[nodiscard]] std::string not_installed_text(platform::BrowserTable const& browsers, std::string const& key);

// Starts the browser of launch_family(`key`) on the folder and lets it run on its own, once `cooldowns`
// accept the launch; a profile is never started with another browser than its own.
// Fails with "Profile path does not exist: <path>", the cooldown's errors (a refused launch still finds
// the folder unchanged), not_installed_text or "Failed to launch <key>: <system text>". The cooldown is
// stamped before the browser is looked up, so a failed launch also waits. `streams` are the browser's
// standard streams: the caller's own, or /dev/null. The command line is launch_arguments for the request (by
// default: the folder alone, nothing running on it).
[[nodiscard]] Result<void> spawn_browser(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    std::string const& path, std::string const& key, platform::Streams streams = platform::Streams::Inherit,
    LaunchRequest const& request = {});

} // namespace pellora
