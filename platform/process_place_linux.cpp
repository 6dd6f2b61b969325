#include "platform/process_place.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace pellora::platform {

namespace {

// A control-group list is a few lines; a longer one is cut rather than read without end.
constexpr std::size_t kMaxControlGroups = 16 * 1024;

std::optional<std::string> read_small(int dir, char const* name)
{
    UniqueFd fd(openat(dir, name, O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    std::string text;
    char buffer[1024];
    while (text.size() < kMaxControlGroups) {
        auto const n = read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace

ProcessPlace process_place(std::uint32_t pid)
{
    ProcessPlace place;
    UniqueFd process(open(("/proc/" + std::to_string(pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!process.valid())
        return place;
    char target[4096];
    auto const length = readlinkat(process.get(), "cwd", target, sizeof target);
    // A working folder that was removed reads as "<path> (deleted)"; it is still where the process works.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target && target[0] == '/')
        place.working_folder = std::string(target, static_cast<std::size_t>(length));
    place.control_groups = read_small(process.get(), "cgroup");
    return place;
}

} // namespace pellora::platform
