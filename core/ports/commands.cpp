/*
 * Answers each of the four port commands with not_built and that command's name, without reading
 * the context or the arguments.
 */
#include "core/ports/commands.h"

#include "core/bridge/command_table.h"

namespace pellora {

Result<json> scan_ports_command(Context&, Args const&) { return not_built("scan_ports"); }
Result<json> kill_port_command(Context&, Args const&) { return not_built("kill_port"); }
Result<json> force_kill_port_command(Context&, Args const&) { return not_built("force_kill_port"); }
Result<json> check_port_available_command(Context&, Args const&) { return not_built("check_port_available"); }

} // namespace pellora
