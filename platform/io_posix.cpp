/*
 * Wraps the read and write system calls so that an interrupting signal is not reported as a
 * failure. The reads stop after one completed call and may give fewer bytes than asked, while the
 * writes loop until nothing is left.
 */
#include "platform/io.h"

#include <unistd.h>

namespace pellora::platform {

Expected<std::size_t> read_some(int fd, void* buffer, std::size_t size)
{
    auto const n = retry_interrupted([&] { return ::read(fd, buffer, size); });
    if (n < 0)
        return last_failure();
    return static_cast<std::size_t>(n);
}

Expected<std::size_t> read_some_at(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    auto const n = retry_interrupted([&] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); });
    if (n < 0)
        return last_failure();
    return static_cast<std::size_t>(n);
}

Expected<void> write_all(int fd, void const* data, std::size_t size)
{
    auto const* bytes = static_cast<char const*>(data);
    // With a size of zero no call is made and the result is success.
    while (size > 0) {
        // One call may take only part: if 4 of 10 bytes go out, the next turn starts at byte 4
        // with 6 left.
        auto const n = retry_interrupted([&] { return ::write(fd, bytes, size); });
        if (n < 0)
            return last_failure();
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

Expected<void> write_all_at(int fd, void const* data, std::size_t size, std::uint64_t offset)
{
    auto const* bytes = static_cast<char const*>(data);
    while (size > 0) {
        auto const n
            = retry_interrupted([&] { return ::pwrite(fd, bytes, size, static_cast<off_t>(offset)); });
        if (n < 0)
            return last_failure();
        bytes += n;
        size -= static_cast<std::size_t>(n);
        // pwrite does not move the descriptor's position, so without this the next part would
        // overwrite the one just written.
        offset += static_cast<std::uint64_t>(n);
    }
    return {};
}

} // namespace pellora::platform
