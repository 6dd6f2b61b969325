/*
 * Bridges the port commands to the port functions, taking arguments by name and wrapping each
 * result as a JSON reply.
 */
#include "core/bridge/commands/ports.h"

#include "core/bridge/reply.h"
#include "core/ports/check_port_available.h"
#include "core/ports/kill_port.h"
#include "core/ports/scan_listening_ports.h"

namespace pellora {

Result<json> scan_ports_command(Context& context, Args const&)
{
    return reply(scan_listening_ports(context.port_tools));
}

Result<json> kill_port_command(Context& context, Args const& args)
{
    // The port may be left out, while the process id is read as a plain number.
    return reply(kill_port(args.u32("pid"), args.optional_port("port"), context.port_tools));
}

Result<json> force_kill_port_command(Context& context, Args const& args)
{
    return reply(force_kill_port(args.u32("pid"), args.optional_port("port"), context.port_tools));
}

Result<json> check_port_available_command(Context&, Args const& args)
{
    // Needs no port tools, so the context goes unused.
    return json(check_port_available(args.port("port")));
}

} // namespace pellora
