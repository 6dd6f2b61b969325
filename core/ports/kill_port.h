// core/ports/kill_port.h: ending the process behind a listening port, gently or by force.
#pragma once

#include <cstdint>
#include <optional>

#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// Sends the terminate signal to the process behind a listening port. Pids below 100 are refused as with
// validate_killable_pid, and so is Pellora's own: "Refusing to kill Pellora itself (PID <pid>)".
// With the row's `port`, the process is taken by a handle and, at the moment of the signal, must still
// hold a socket listening on that port (by the socket's own number, not by its pid in a fresh scan), so a
// number that was given to another process since the row was scanned never gets the signal: "Process
// <pid> no longer listens on port <port>". Without it, the pid must hold some port in a fresh scan
// (validate_killable_pid). Fails with "Process <pid> not found" when the process is gone, "Failed to kill
// process <pid>" when the system refuses the signal (another user's process). Returns at once: the
// process may ignore the signal.
[[nodiscard]] Result<void> kill_port(
    std::uint32_t pid, std::optional<std::uint16_t> port, platform::PortTools const& tools);

// The same with the kill signal, which cannot be ignored; a refused signal gives
// "Failed to force kill process <pid>".
[[nodiscard]] Result<void> force_kill_port(
    std::uint32_t pid, std::optional<std::uint16_t> port, platform::PortTools const& tools);

} // namespace pellora
