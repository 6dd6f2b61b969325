// core/bridge/commands/clone_commands.h: cloning a library profile and asking how far a clone has come.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> clone_profile_command(Context& context, Args const& args);
// {"copied_bytes", "total_bytes"} of the running clone of `id`, or null when none runs.
[[nodiscard]] Result<json> clone_progress_command(Context& context, Args const& args);

} // namespace pellora
