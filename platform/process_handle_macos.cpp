#include "platform/process_handle.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>

namespace pellora::platform {

// macOS has no process descriptors: the handle is the number, and a signal goes to whoever holds it then.
Expected<ProcessHandle> ProcessHandle::open(std::uint32_t pid)
{
    if (pid == 0 || pid > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return failure(ESRCH);
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return failure(ESRCH);
    return ProcessHandle(pid, UniqueFd());
}

Expected<void> ProcessHandle::send(Signal signal) const
{
    if (::kill(static_cast<pid_t>(m_pid), signal == Signal::Kill ? SIGKILL : SIGTERM) != 0)
        return last_failure();
    return {};
}

} // namespace pellora::platform
