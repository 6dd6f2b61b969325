#include "core/ports/validate_killable_pid.h"

#include <algorithm>
#include <string>

#include "core/ports/scan_listening_ports.h"

namespace pellora {

Result<void> validate_killable_pid(std::uint32_t pid, platform::PortTools const& tools)
{
    auto const number = std::to_string(pid);
    // Low numbers belong to the system's own processes; 0 is what netstat entries carry.
    if (pid < 100)
        return fail("Refusing to kill system process (PID " + number + " < 100)");
    auto const entries = scan_listening_ports(tools).value_or(std::vector<PortEntry> {});
    if (std::ranges::none_of(entries, [&](PortEntry const& entry) { return entry.pid == pid; }))
        return fail("PID " + number + " is not associated with any listening port");
    return {};
}

} // namespace pellora
