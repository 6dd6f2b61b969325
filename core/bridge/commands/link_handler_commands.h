// core/bridge/commands/link_handler_commands.h: the Settings switch that makes Pellora open web links.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

// {"enabled": bool, "handler": id, "previous": id}: whether the desktop opens http and https links with
// Pellora now, the application that opens https links now and the one recorded when Pellora took them.
[[nodiscard]] Result<json> get_link_handler_command(Context& context, Args const& args);
[[nodiscard]] Result<json> enable_link_handler_command(Context& context, Args const& args);
[[nodiscard]] Result<json> disable_link_handler_command(Context& context, Args const& args);

} // namespace pellora
