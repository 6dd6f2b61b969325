// core/managed/launch_request.h: what one start of a browser on a profile asks for besides the folder,
// and the command line that carries it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managed/proxy_setting.h"
#include "core/result.h"
#include "platform/spawn.h"

namespace pellora {

struct LaunchRequest {
    // An address checked by checked_web_address; it is the last argument, after the profile's own.
    std::optional<std::string> url;
    // Chrome-style browsers get it on the command line; the Firefox family reads it from user.js.
    std::optional<ProxySetting> proxy;
    // A browser already runs on the folder: the start is handed to it and opens a new window there.
    bool running = false;
    // The address (or an empty page) opens in a private window: "--incognito" for a Chrome-style
    // browser, "-private-window" before the address for the Firefox family.
    bool private_window = false;
    // How the browser is let go (platform::spawn_detached).
    platform::Detach detach = platform::Detach::GoBetween;
};

// The address when it may go on a browser's command line: http or https (either in any letter case)
// with a host and no user part, no white space or control characters, at most 32 KiB. Fails with "Only
// http and https addresses can be opened: <text>", "Addresses with a user name or password cannot be
// opened" or "Invalid address: <text>".
[[nodiscard]] Result<std::string> checked_web_address(std::string_view text);

// The whole argument list for the family `key` ("firefox" or Chrome-style) on the folder:
// browser_arguments, then for a running Firefox profile "-profile <path> --new-window" (without
// -no-remote, so the running browser takes it over; "-private-window" takes the place of "--new-window"
// for a private window), for a running Chrome-style profile the same data folder and "--new-window"; then
// a Chrome-style browser's proxy options and "--incognito" for a private window; then Firefox's
// "-private-window"; then the address.
[[nodiscard]] std::vector<std::string> launch_arguments(
    std::string_view key, std::string const& path, LaunchRequest const& request);

} // namespace pellora
