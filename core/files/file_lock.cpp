#include "core/files/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include "core/text.h"
#include "platform/io.h"

namespace pellora {

Result<FileLock> FileLock::wait_for(std::filesystem::path const& path)
{
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid())
        return fail(errno_text(errno));
    return wait_for(std::move(fd));
}

Result<FileLock> FileLock::wait_for(platform::UniqueFd fd)
{
    if (platform::retry_interrupted([&] { return ::flock(fd.get(), LOCK_EX); }) != 0)
        return fail(errno_text(errno));
    return FileLock(std::move(fd));
}

bool try_lock(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

} // namespace pellora
