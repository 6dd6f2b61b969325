// platform/process_handle.h: holding on to one process, so a signal reaches it or no one.
#pragma once

#include <cstdint>

#include "platform/expected.h"
#include "platform/process_signal.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

// A process taken by its number once. Whatever happens to the number afterwards (the process ends and the
// number is given to another one), the handle goes on meaning the process it was taken for: a signal sent
// through it reaches that process, or none when it has ended.
class ProcessHandle {
public:
    // The process with this number now. Fails with the system's error: ESRCH when there is none or the
    // number cannot be one process's (0, or too large).
    [[nodiscard]] static Expected<ProcessHandle> open(std::uint32_t pid);

    [[nodiscard]] std::uint32_t pid() const { return m_pid; }
    // Sends the signal to the process. Fails with the system's error: ESRCH when it has ended, EPERM when
    // the system refuses (another user's).
    [[nodiscard]] Expected<void> send(Signal signal) const;

private:
    ProcessHandle(std::uint32_t pid, UniqueFd fd)
        : m_pid(pid)
        , m_fd(std::move(fd))
    {
    }
    std::uint32_t m_pid = 0;
    UniqueFd m_fd;
};

} // namespace pellora::platform
