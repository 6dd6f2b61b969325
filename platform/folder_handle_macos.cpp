/*
 * Tells files apart by device and inode, opens folders for lookups and asks the kernel for a
 * descriptor's path. Both identify functions pass their stat result through identity_of, so an
 * open file and a named one give comparable answers.
 */
#include "platform/folder_handle.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

namespace pellora::platform {

namespace {

// O_SEARCH opens a folder for lookups without read permission where the system has it.
#ifdef O_SEARCH
constexpr int kLookupMode = O_SEARCH;
#else
constexpr int kLookupMode = O_RDONLY;
#endif

FileIdentity identity_of(struct stat const& info)
{
    // The device number also stands in for the mount, so two mounts of one device look alike here.
    auto const device = static_cast<std::uint64_t>(info.st_dev);
    return { device, static_cast<std::uint64_t>(info.st_ino), device, S_ISDIR(info.st_mode) };
}

} // namespace

Expected<FileIdentity> identify(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return last_failure();
    return identity_of(info);
}

Expected<FileIdentity> identify_at(int at, char const* name)
{
    struct stat info { };
    // A symbolic link is identified as itself, not as its target.
    if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return last_failure();
    return identity_of(info);
}

Expected<UniqueFd> open_folder_for_lookup(int at, char const* name)
{
    UniqueFd folder(::openat(at, name, kLookupMode | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return last_failure();
    return folder;
}

Expected<std::filesystem::path> path_of(int fd)
{
    // F_GETPATH takes no length, so the buffer must hold PATH_MAX bytes.
    char path[PATH_MAX];
    if (::fcntl(fd, F_GETPATH, path) != 0)
        return last_failure();
    return std::filesystem::path(path);
}

} // namespace pellora::platform
