// core/files/file_lock.h: advisory locks that several Pellora processes use to stay out of each other's way.
#pragma once

#include <filesystem>

#include "core/result.h"
#include "platform/unique_fd.h"

namespace pellora {

// An exclusive advisory lock (flock) held for as long as the object lives. The system drops it when the
// process ends in any way, kill -9 included, so a lock never outlives its holder.
class FileLock {
public:
    FileLock() = default;

    // Waits for the lock on the file or folder at `path` (opened without following a link at its own name).
    // Fails with the system's error text.
    [[nodiscard]] static Result<FileLock> wait_for(std::filesystem::path const& path);

    // The same for a file or folder already open; the lock owns the descriptor from then on.
    [[nodiscard]] static Result<FileLock> wait_for(platform::UniqueFd fd);

    [[nodiscard]] int fd() const { return m_fd.get(); }

private:
    explicit FileLock(platform::UniqueFd fd)
        : m_fd(std::move(fd))
    {
    }
    platform::UniqueFd m_fd;
};

// Takes the lock of the open descriptor when no one holds it, without waiting; false when someone does or
// it cannot be taken. Used to tell a leftover of an ended process from work in progress.
[[nodiscard]] bool try_lock(int fd);

} // namespace pellora
