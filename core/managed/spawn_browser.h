// core/managed/spawn_browser.h: starting a browser on a profile folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "platform/browser_table.h"

namespace pellora {

// The arguments that point a browser of the family at a profile folder: "-profile <path> -no-remote"
// for exactly "firefox", "--user-data-dir=<path> --no-first-run --no-default-browser-check" for any
// other key.
[[nodiscard]] std::vector<std::string> browser_arguments(std::string_view key, std::string const& path);

// Starts the browser of `key` ("unknown" means "chrome") on the folder and lets it run on its own.
// Fails with "Profile path does not exist: <path>", the cooldown's errors (a refused launch still finds
// the folder unchanged), "Browser '<key>' not found on system" or "Failed to launch <key>: <system
// text>". The cooldown is stamped before the browser is looked up, so a failed launch also waits.
[[nodiscard]] Result<void> spawn_browser(
    platform::BrowserTable const& browsers, std::string const& path, std::string const& key);

} // namespace pellora
