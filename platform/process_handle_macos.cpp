#include "platform/process_handle.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/event.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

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

bool ProcessHandle::ended() const { return ::kill(static_cast<pid_t>(m_pid), 0) != 0 && errno == ESRCH; }

bool ProcessHandle::wait_for_end(std::span<ProcessHandle const> processes, std::chrono::milliseconds bound)
{
    int const queue = kqueue();
    if (queue < 0)
        return false;
    std::size_t waiting = 0;
    for (auto const& process : processes) {
        struct kevent change { };
        EV_SET(&change, process.m_pid, EVFILT_PROC, EV_ADD | EV_ONESHOT, NOTE_EXIT, 0, nullptr);
        // A process that has already ended cannot be watched: it needs no waiting.
        if (kevent(queue, &change, 1, nullptr, 0, nullptr) == 0)
            ++waiting;
    }
    auto const deadline = std::chrono::steady_clock::now() + bound;
    while (waiting > 0) {
        auto const left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        timespec timeout { static_cast<time_t>(left.count() / 1000000000),
            static_cast<long>(left.count() % 1000000000) };
        struct kevent event { };
        int const n = kevent(queue, nullptr, 0, &event, 1, &timeout);
        if (n < 0 && errno != EINTR)
            break;
        if (n > 0)
            --waiting;
    }
    ::close(queue);
    return waiting == 0;
}

} // namespace pellora::platform
