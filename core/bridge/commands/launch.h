// core/bridge/commands/launch.h: the commands that start a browser on a profile and set what its
// launches ask for.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/managed/launch_with_record.h"

namespace pellora {

// Whether a browser runs on a profile folder now: one look at the process table and the folder's lock
// links, as the Profiles list takes it.
[[nodiscard]] RunningCheck running_check(Context const& context);

// The paths of `paths` that a browser runs on now, in their order: one look at the process table, then
// each folder's lock links, as the Profiles list marks them; nothing is scanned. A path that is not
// absolute, or names no folder a browser runs on, is left out.
[[nodiscard]] Result<json> check_running_profiles_command(Context& context, Args const& args);

[[nodiscard]] Result<json> launch_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> launch_source_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> save_launch_settings_command(Context& context, Args const& args);

} // namespace pellora
