// core/bridge/commands/open_url_commands.h: starting a profile on a web address.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

// `path` (checked at the bridge), `browser`, `url`: the window's row action and link picker.
[[nodiscard]] Result<json> launch_profile_url_command(Context& context, Args const& args);
// `profile` (a library profile's name or id, or a discovered profile's name or path), `url`: the
// command line's `pellora open`.
[[nodiscard]] Result<json> open_url_command(Context& context, Args const& args);

} // namespace pellora
