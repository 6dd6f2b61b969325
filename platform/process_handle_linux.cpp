#include "platform/process_handle.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace pellora::platform {

namespace {

// A process file descriptor: it refers to the one process, never to a later holder of its number.
int pidfd_open(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

int pidfd_send_signal(int fd, int signal)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0));
}

} // namespace

Expected<ProcessHandle> ProcessHandle::open(std::uint32_t pid)
{
    if (pid == 0 || pid > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return failure(ESRCH);
    UniqueFd fd(pidfd_open(static_cast<pid_t>(pid)));
    if (!fd.valid())
        return last_failure();
    return ProcessHandle(pid, std::move(fd));
}

Expected<void> ProcessHandle::send(Signal signal) const
{
    if (pidfd_send_signal(m_fd.get(), signal == Signal::Kill ? SIGKILL : SIGTERM) != 0)
        return last_failure();
    return {};
}

} // namespace pellora::platform
