// core/managed/launch_with_record.h: starting a browser on a profile as the profile's record asks
// (its start page and proxy), and noting the start in the record.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/managed/launch_cooldowns.h"
#include "core/managed/launch_outcome.h"
#include "core/result.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

// Whether a browser runs on the profile folder now.
using RunningCheck = std::function<bool(std::string const& path)>;

struct LaunchOptions {
    // An address to open instead of the record's launchUrl.
    std::optional<std::string> url;
    platform::Streams streams = platform::Streams::Inherit;
    // Whether the start is noted in a folder that has no metadata file yet (a library profile), or only
    // in an existing one (a browser's own folder is never given one).
    bool create_record = false;
    // Opens the address in a private window.
    bool private_window = false;
    // How the browser is let go: a caller that ends right after the start needs no go-between.
    platform::Detach detach = platform::Detach::GoBetween;
};

// Reads the folder's record, checks its launchUrl (or options.url) and proxy, and starts the browser of
// `key` through spawn_browser (under `cooldowns`): on a folder a browser already runs on, the start is handed
// to that browser as a new window. A Firefox-family profile that is not running gets the proxy through its
// user.js first (the block is removed when the record has no proxy). After the start, launchCount goes
// up by one and lastOpened is now, saved atomically. Fails with the metadata file's errors, the address
// and proxy checks' errors, apply_firefox_proxy's or spawn_browser's, all before anything is started.
// Once the browser runs the start has succeeded: a record that cannot be saved then (a full disk, a
// folder the user may not write) is logged and comes back as the outcome's warning "The start was not
// recorded: <error>", so that no caller starts a second browser thinking the first one failed.
// `folder` is one the caller has checked (validate_path, or the library's own lookup): it is not resolved
// again.
[[nodiscard]] Result<LaunchOutcome> launch_with_record(platform::BrowserTable const& browsers,
    LaunchCooldowns& cooldowns, std::filesystem::path const& folder, std::string const& key,
    RunningCheck const& is_running, LaunchOptions const& options = {});

} // namespace pellora
