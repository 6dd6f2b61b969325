// core/ports/validate_killable_pid.h: which processes the port manager may signal at all.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// Succeeds for a pid of 100 or more that holds a listening port in a fresh scan (TCP or UDP). Fails with
// "Refusing to kill system process (PID <pid> < 100)" without scanning, or with "PID <pid> is not
// associated with any listening port" (also when the scan itself fails).
[[nodiscard]] Result<void> validate_killable_pid(std::uint32_t pid, platform::PortTools const& tools);

} // namespace pellora
