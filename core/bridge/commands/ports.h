// core/bridge/commands/ports.h: the commands of the port manager.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

// Bodies of the one shape the dispatcher calls: shared context and decoded arguments in, JSON or
// an error text out.
[[nodiscard]] Result<json> scan_ports_command(Context& context, Args const& args);
// `pid`: read as an unsigned 32-bit number.
[[nodiscard]] Result<json> kill_port_command(Context& context, Args const& args);
[[nodiscard]] Result<json> force_kill_port_command(Context& context, Args const& args);
[[nodiscard]] Result<json> check_port_available_command(Context& context, Args const& args);

} // namespace pellora
