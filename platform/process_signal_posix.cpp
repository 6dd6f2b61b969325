#include "platform/process_signal.h"

#include <csignal>
#include <limits>
#include <sys/types.h>

namespace pellora::platform {

Expected<void> send_signal(std::uint32_t pid, Signal signal)
{
    // kill() reads 0 and negative numbers as process groups (-1 is every process we may signal), so a
    // number that does not fit a positive pid_t is never passed on.
    if (pid == 0 || pid > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return failure(ESRCH);
    int const number = signal == Signal::Kill ? SIGKILL : SIGTERM;
    if (::kill(static_cast<pid_t>(pid), number) != 0)
        return last_failure();
    return {};
}

} // namespace pellora::platform
