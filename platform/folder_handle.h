// platform/folder_handle.h: what an open folder handle refers to, and opening folders for lookups only.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/expected.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

// Which file an open handle refers to, and through which mount it was reached.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // On Linux the mount's id, so that two bind mounts of one file system differ; elsewhere the device.
    std::uint64_t mount = 0;
    bool is_folder = false;

    [[nodiscard]] bool same_file(FileIdentity const& other) const
    {
        return device == other.device && inode == other.inode;
    }
    [[nodiscard]] bool same_mount(FileIdentity const& other) const
    {
        return device == other.device && mount == other.mount;
    }
};

// The identity of the open handle `fd`. Fails with the system's error.
[[nodiscard]] Expected<FileIdentity> identify(int fd);

// The identity of the entry `name` of the open folder `at`, a link itself rather than what it points to.
// Fails with the system's error (ENOENT when there is none).
[[nodiscard]] Expected<FileIdentity> identify_at(int at, char const* name);

// Opens the folder `name` of the open folder `at` (an absolute name ignores `at`, AT_FDCWD stands for the
// current folder) for reading its entries, as a new descriptor closed on exec. A link is never followed:
// it fails with ELOOP or ENOTDIR; otherwise with the system's error.
[[nodiscard]] Expected<UniqueFd> open_folder(int at, char const* name);

// Opens the folder `name` of the open folder `at` (an absolute name ignores `at`) for looking names up
// in it, which needs no read permission on it, as a new descriptor closed on exec. A link is never
// followed: it fails with ELOOP or ENOTDIR; otherwise with the system's error.
[[nodiscard]] Expected<UniqueFd> open_folder_for_lookup(int at, char const* name);

// Where the open handle `fd` lies now, as the system tells it (it follows renames). Fails with the
// system's error, ENOENT once the file has been removed.
[[nodiscard]] Expected<std::filesystem::path> path_of(int fd);

} // namespace pellora::platform
