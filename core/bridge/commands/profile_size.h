// core/bridge/commands/profile_size.h: measuring a profile folder on a worker, and stopping it.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

// {"bytes": n} when the measurement ended, {"cancelled": true} when cancel_profile_size stopped it.
[[nodiscard]] Result<json> measure_profile_size_command(Context& context, Args const& args);
// Stops the measurement of `requestId` (also one that has not begun yet); null.
[[nodiscard]] Result<json> cancel_profile_size_command(Context& context, Args const& args);

} // namespace pellora
