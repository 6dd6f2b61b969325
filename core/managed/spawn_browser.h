// core/managed/spawn_browser.h: starting a browser on a profile folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Starts the browser of `key` ("unknown" means "chrome") on the folder and lets it run on its own.
// Fails with "Profile path does not exist: <path>", the cooldown's errors (a refused launch still finds
// the folder unchanged), "Browser '<key>' not found on system" or "Failed to launch <key>: <system
// text>". The cooldown is stamped before the browser is looked up, so a failed launch also waits.
// `streams` are the browser's standard streams: the caller's own, or /dev/null. `after` follows the
// profile's own arguments (an address to open, from launch_url_arguments).
[[nodiscard]] Result<void> spawn_browser(platform::BrowserTable const& browsers, std::string const& path,
    std::string const& key, platform::Streams streams = platform::Streams::Inherit,
    std::vector<std::string> const& after = {});

} // namespace pellora
