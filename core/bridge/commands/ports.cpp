#include "core/bridge/commands/ports.h"

#include "core/ports/check_port_available.h"
#include "core/ports/kill_port.h"
#include "core/ports/scan_listening_ports.h"

namespace pellora {

Result<json> scan_ports_command(Context&, Args const&)
{
    auto entries = scan_listening_ports();
    if (!entries)
        return fail(entries.error());
    return json(*entries);
}

Result<json> kill_port_command(Context&, Args const& args)
{
    if (auto killed = kill_port(args.u32("pid")); !killed)
        return fail(killed.error());
    return json(nullptr);
}

Result<json> force_kill_port_command(Context&, Args const& args)
{
    if (auto killed = force_kill_port(args.u32("pid")); !killed)
        return fail(killed.error());
    return json(nullptr);
}

Result<json> check_port_available_command(Context&, Args const& args)
{
    return json(check_port_available(args.port("port")));
}

} // namespace pellora
