// platform/process_signal.h: asking another process to end.
#pragma once

#include <cstdint>

namespace pellora::platform {

enum class Signal {
    Terminate, // SIGTERM: the process may clean up, or ignore it
    Kill, // SIGKILL: cannot be caught or ignored
};

// Sends the signal to the one process with this number. False when it could not be delivered: no such
// process, a process of another user, or a number that is not a single process's (0, or too large to be
// a process id, which the system would read as a process group or as "every process").
[[nodiscard]] bool send_signal(std::uint32_t pid, Signal signal);

} // namespace pellora::platform
