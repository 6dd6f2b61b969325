/*
 * Replaces a file by writing a temporary beside it, flushing that to disk and renaming it into
 * place. The temporary shares the target's folder because a rename cannot cross file systems.
 */
#include "core/discovery/atomic_write.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/text.h"

namespace pellora {

namespace {

bool write_all(int fd, std::string_view content)
{
    while (!content.empty()) {
        auto n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write may take only part: after 4 of 10 bytes the loop goes on with the last 6.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Result<> write_file_atomically(std::filesystem::path const& path, std::string_view content)
{
    auto temp = path;
    temp += ".tmp-XXXXXX";
    std::string name = temp.string();
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno_text(errno));
    // Flushed before the rename, or a crash could leave the new name on incomplete content.
    if (!write_all(fd, content) || fsync(fd) != 0) {
        // Kept first, because close and unlink may overwrite errno.
        int const error = errno;
        close(fd);
        unlink(name.c_str());
        return fail(errno_text(error));
    }
    if (close(fd) != 0 || std::rename(name.c_str(), path.c_str()) != 0) {
        int const error = errno;
        unlink(name.c_str());
        return fail(errno_text(error));
    }
    // Make the rename itself durable; a folder that cannot be synced leaves the file correct anyway.
    auto const folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}

} // namespace pellora
