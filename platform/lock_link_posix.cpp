#include "platform/lock_link.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pellora::platform {

std::optional<LockLink> read_lock_link(std::filesystem::path const& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    // Browsers write short targets; anything longer is not one of their locks.
    char buffer[256];
    auto const length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return std::nullopt;
    // Whole seconds are enough for telling a lock's owner from a later process of the same number.
    return LockLink { std::string(buffer, static_cast<std::size_t>(length)),
        std::chrono::system_clock::from_time_t(info.st_mtime) };
}

} // namespace pellora::platform
