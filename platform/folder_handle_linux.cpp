#include "platform/folder_handle.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pellora::platform {

namespace {

// statx names the mount a file was reached through; st_dev alone cannot tell a bind mount of the same
// file system from the folder it is mounted on.
Expected<FileIdentity> statx_identity(int at, char const* name, int flags)
{
    struct statx info { };
    if (::statx(at, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
            STATX_TYPE | STATX_INO | STATX_MNT_ID, &info)
        != 0)
        return last_failure();
    FileIdentity identity;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    identity.mount = (info.stx_mask & STATX_MNT_ID) ? info.stx_mnt_id : identity.device;
    identity.is_folder = S_ISDIR(info.stx_mode);
    return identity;
}

} // namespace

Expected<FileIdentity> identify(int fd) { return statx_identity(fd, "", AT_EMPTY_PATH); }

Expected<FileIdentity> identify_at(int at, char const* name) { return statx_identity(at, name, 0); }

Expected<UniqueFd> open_folder_for_lookup(int at, char const* name)
{
    UniqueFd folder(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return last_failure();
    return folder;
}

Expected<std::filesystem::path> path_of(int fd)
{
    auto const link = "/proc/self/fd/" + std::to_string(fd);
    std::string target(4096, '\0');
    for (;;) {
        auto const n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0)
            return last_failure();
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    // A removed file keeps its last name with this mark after it; a path that is not absolute names no
    // file (a socket, a pipe).
    if (target.ends_with(" (deleted)") || target.empty() || target.front() != '/')
        return failure(ENOENT);
    return std::filesystem::path(target);
}

} // namespace pellora::platform
