// core/bridge/commands/managed.h: the bodies of the library and launching commands that do more than
// call one function: whether browsers run on profiles, and starting a profile on a web address.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/managed/choose_profile.h"
#include "core/managed/launch_outcome.h"
#include "core/managed/launch_with_record.h"

namespace pellora::commands {

// Whether a browser runs on a profile folder now: one look at the process table and the folder's lock
// links, as the Profiles list takes it.
[[nodiscard]] RunningCheck running_check(Context const& context);

// The paths of `paths` that a browser runs on now, in their order: one look at the process table, then
// each folder's lock links, as the Profiles list marks them; nothing is scanned. A path that is not
// absolute, or names no folder a browser runs on, is left out.
[[nodiscard]] std::vector<std::string> check_running_profiles(
    Context& context, std::vector<std::string> const& paths);

// The window's row actions and link picker: the checked folder, its browser and a web address (without one,
// the profile's own start page), in a private window when asked.
[[nodiscard]] Result<LaunchOutcome> launch_profile_url(Context& context, std::filesystem::path const& folder,
    std::string const& browser, std::optional<std::string> const& url, bool private_window);

// Every profile that can be started: library profiles first, then discovered ones; a folder found twice (a
// source that holds the library, a source added twice) is one target.
[[nodiscard]] Result<std::vector<ProfileTarget>> start_targets(Context& context);

// The command line's `pellora open`: `profile` is a library profile's name or id, or a discovered
// profile's name or path.
[[nodiscard]] Result<LaunchOutcome> open_url(
    Context& context, std::string const& profile, std::string const& url);

} // namespace pellora::commands
