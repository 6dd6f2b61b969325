#include "platform/process_handle.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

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

bool ProcessHandle::ended() const
{
    pollfd ready { m_fd.get(), POLLIN, 0 };
    return ::poll(&ready, 1, 0) == 1;
}

bool ProcessHandle::wait_for_end(std::span<ProcessHandle const> processes, std::chrono::milliseconds bound)
{
    // A process descriptor becomes readable when its process ends.
    std::vector<pollfd> waiting;
    for (auto const& process : processes)
        waiting.push_back({ process.m_fd.get(), POLLIN, 0 });
    auto const deadline = std::chrono::steady_clock::now() + bound;
    while (!waiting.empty()) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        int const ready = ::poll(waiting.data(), waiting.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            return false;
        std::erase_if(
            waiting, [](pollfd const& p) { return (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0; });
    }
    return true;
}

} // namespace pellora::platform
