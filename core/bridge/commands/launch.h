// core/bridge/commands/launch.h: the commands that start a browser on a profile and set what its
// launches ask for.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> launch_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> launch_source_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> save_launch_settings_command(Context& context, Args const& args);

} // namespace pellora
