// platform/process_signal.h: asking another process to end.
#pragma once

#include <cstdint>

#include "platform/expected.h"

namespace pellora::platform {

enum class Signal {
    Terminate, // SIGTERM: the process may clean up, or ignore it
    Kill, // SIGKILL: cannot be caught or ignored
};

// Sends the signal to the one process with this number. Fails with the system's error when it could not
// be delivered: ESRCH for no such process and for a number that is not a single process's (0, or too large
// to be a process id, which the system would read as a process group or as "every process"), EPERM for a
// process of another user.
[[nodiscard]] Expected<void> send_signal(std::uint32_t pid, Signal signal);

} // namespace pellora::platform
