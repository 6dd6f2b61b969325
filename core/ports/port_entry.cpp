/*
 * Writes a port entry as a JSON object whose keys keep the order of assignment.
 */
#include "core/ports/port_entry.h"

namespace pellora {

void to_json(nlohmann::ordered_json& out, PortEntry const& entry)
{
    // Replaces whatever the caller's value held before.
    out = nlohmann::ordered_json::object();
    out["port"] = entry.port;
    out["protocol"] = entry.protocol;
    out["pid"] = entry.pid;
    out["process_name"] = entry.process_name;
    out["command"] = entry.command;
    out["user"] = entry.user;
    out["other_user"] = entry.other_user;
    out["is_pellora"] = entry.is_pellora;
}

} // namespace pellora
