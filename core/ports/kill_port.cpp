#include "core/ports/kill_port.h"

#include <cerrno>
#include <string>
#include <unistd.h>

#include "core/ports/validate_killable_pid.h"
#include "core/text.h"
#include "platform/process_handle.h"
#include "platform/process_signal.h"
#include "platform/process_table.h"
#include "platform/socket_table.h"

namespace pellora {

namespace {

// The signal through a handle taken before the check, so the process checked is the one signalled: if it
// ends (and its number goes to another process) at any moment after the handle was taken, the signal
// reaches no one.
Result<void> signal_port_holder(
    std::uint32_t pid, std::uint16_t port, platform::Signal signal, std::string const& refused)
{
    auto const number = std::to_string(pid);
    auto const process = platform::ProcessHandle::open(pid);
    if (!process)
        return fail("Process " + number + " not found");
    auto const holds = platform::process_holds_port(pid, port);
    if (!holds) {
        auto const error = holds.error();
        if (error.value() == ESRCH)
            return fail("Process " + number + " not found");
        // Another user's process: its descriptors cannot be looked at, and it could not be signalled.
        if (error.value() == EACCES || error.value() == EPERM)
            return fail(refused + number);
        return fail("Cannot tell whether process " + number + " still listens on port " + std::to_string(port)
            + ": " + error.message());
    }
    if (!*holds)
        return fail("Process " + number + " no longer listens on port " + std::to_string(port)
            + "; scan the ports again");
    if (auto const sent = process->send(signal); !sent) {
        if (sent.error().value() == ESRCH)
            return fail("Process " + number + " not found");
        return fail(refused + number);
    }
    return {};
}

Result<void> signal_listener(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, platform::Signal signal, std::string const& refused)
{
    if (pid < 100)
        return validate_killable_pid(pid, tools);
    // A listener Pellora holds (its automation port, or one it inherited) is never a reason to end it.
    if (pid == static_cast<std::uint32_t>(::getpid()))
        return fail("Refusing to kill Pellora itself (PID " + std::to_string(pid) + ")");
    if (port)
        return signal_port_holder(pid, *port, signal, refused);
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

Result<void> kill_port(std::uint32_t pid, std::optional<std::uint16_t> port, platform::PortTools const& tools)
{
    return signal_listener(pid, port, tools, platform::Signal::Terminate, "Failed to kill process ");
}

Result<void> force_kill_port(
    std::uint32_t pid, std::optional<std::uint16_t> port, platform::PortTools const& tools)
{
    return signal_listener(pid, port, tools, platform::Signal::Kill, "Failed to force kill process ");
}

} // namespace pellora
