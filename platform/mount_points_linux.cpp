/*
 * Gathers this process's mountinfo table into one string and leaves the parsing to
 * mount_points_in_mountinfo.
 */
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/mount_points.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

Expected<std::vector<std::filesystem::path>> mount_points()
{
    UniqueFd table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!table.valid())
        return last_failure();
    // A line may be split between two reads, so parsing waits until read answers 0 and the text is
    // whole.
    std::string text;
    char buffer[16384];
    for (;;) {
        auto const n = ::read(table.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return last_failure();
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return mount_points_in_mountinfo(text);
}

} // namespace pellora::platform
