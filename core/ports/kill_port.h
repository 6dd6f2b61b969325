// core/ports/kill_port.h: ending the process behind a listening port, gently or by force.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// Checks the pid with validate_killable_pid (its text on failure), then sends the terminate signal.
// Fails with "Process <pid> not found" when the process is gone, "Failed to kill process <pid>" when the
// system refuses the signal (another user's process). Returns at once: the process may ignore the signal.
[[nodiscard]] Result<void> kill_port(std::uint32_t pid, platform::PortTools const& tools);

// The same with the kill signal, which cannot be ignored; a refused signal gives
// "Failed to force kill process <pid>".
[[nodiscard]] Result<void> force_kill_port(std::uint32_t pid, platform::PortTools const& tools);

} // namespace pellora
