// core/managed/spawn_browser.h: starting a browser on a profile folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/managed/launch_command.h"
#include "core/managed/launch_cooldowns.h"
#include "core/managed/launch_request.h"
#include "core/result.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

// The arguments that point a browser of the family at a profile folder: "-profile <path> -no-remote"
// for the Firefox family ("firefox", "firefox-dev", "zen", "librewolf", "floorp", "waterfox"); for any other
// key "--user-data-dir=<path> --no-first-run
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

// The name of the browser of `key` in texts: its family's ("Chromium", "Chrome Beta"), else the table's,
// else the key.
[[nodiscard]] std::string browser_display_name(
    platform::BrowserTable const& browsers, std::string const& key);

// The command line that would start the browser of launch_family(`key`) on the folder `path`, as
// spawn_browser starts it, and the build it starts; fails as spawn_browser fails before starting anything
// (not installed, a sandbox that cannot open the folder).
struct PlannedLaunch {
    platform::BrowserBuild build = platform::BrowserBuild::Native;
    LaunchCommand command;
};
[[nodiscard]] Result<PlannedLaunch> plan_launch(platform::BrowserTable const& browsers,
    std::string const& path, std::string const& key, LaunchRequest const& request = {});

// Starts the browser of launch_family(`key`) on the folder and lets it run on its own, once `cooldowns`
// accept the launch; a profile is never started with another browser than its own. Of the browser's
// builds (browser_installs) the one install_for_folder picks starts it, the way launch_command says: the
// executable, `flatpak run` (given access to the folder it opens when that is outside the app's own), or
// the Snap's launcher; a build that cannot open the folder is never started on it, where it would make a
// new, empty profile. Fails with "Profile path does not exist: <path>", the cooldown's errors (a refused
// launch still finds the folder unchanged), not_installed_text, the sandbox's refusal (folder_access) or
// "Failed to launch <key>: <system text>". The cooldown is stamped before the browser is looked up, so a
// failed launch also waits. `streams` are the browser's standard streams: the caller's own, or /dev/null.
// The browser's own arguments are launch_arguments for the request (by default: the folder alone, nothing
// running on it).
[[nodiscard]] Result<void> spawn_browser(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    std::string const& path, std::string const& key, platform::Streams streams = platform::Streams::Inherit,
    LaunchRequest const& request = {});

} // namespace pellora
