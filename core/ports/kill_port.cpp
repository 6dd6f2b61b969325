#include "core/ports/kill_port.h"

#include <string>

#include "core/ports/validate_killable_pid.h"
#include "platform/process_signal.h"
#include "platform/process_table.h"

namespace pellora {

namespace {

Result<void> signal_listener(
    std::uint32_t pid, platform::PortTools const& tools, platform::Signal signal, std::string const& refused)
{
    if (auto valid = validate_killable_pid(pid, tools); !valid)
        return valid;
    if (!platform::find_process(pid))
        return fail("Process " + std::to_string(pid) + " not found");
    // Both signals exist on every system we run on, so the terminate signal never has to fall back to
    // the kill signal. Nothing waits for the process to end.
    if (!platform::send_signal(pid, signal))
        return fail(refused + std::to_string(pid));
    return {};
}

} // namespace

Result<void> kill_port(std::uint32_t pid, platform::PortTools const& tools)
{
    return signal_listener(pid, tools, platform::Signal::Terminate, "Failed to kill process ");
}

Result<void> force_kill_port(std::uint32_t pid, platform::PortTools const& tools)
{
    return signal_listener(pid, tools, platform::Signal::Kill, "Failed to force kill process ");
}

} // namespace pellora
