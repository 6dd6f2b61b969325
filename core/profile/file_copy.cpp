/*
 * Moves bytes between two open descriptors through a 1 MiB heap buffer, either over a fixed range
 * or until the input runs dry. Both loops hand what they read to write_all, which finishes short
 * writes. The range copy uses explicit offsets and leaves the file positions alone, while the
 * stream copy depends on them and advances them.
 */
#include "core/profile/file_copy.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

#include "core/text.h"

namespace pellora {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

bool write_all(int fd, char const* data, std::size_t size, off_t offset, bool positioned)
{
    // A write may take fewer bytes than asked: if 300000 of 1048576 go out, the next round starts
    // 300000 further on with 748576 left.
    while (size > 0) {
        auto const n = positioned ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

Result<void> copy_range_buffered(int in, int out, std::uint64_t offset, std::uint64_t length)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    while (length > 0) {
        auto const want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBufferSize));
        auto const n = ::pread(in, buffer.get(), want, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno_text(errno));
        }
        if (n == 0)
            break; // the file became shorter while we copied it
        if (!write_all(out, buffer.get(), static_cast<std::size_t>(n), static_cast<off_t>(offset), true))
            return fail(errno_text(errno));
        // Advance by what was read, not by what was wanted, so a short read leaves no gap.
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return {};
}

Result<void> copy_stream(int in, int out)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    for (;;) {
        auto const n = ::read(in, buffer.get(), kBufferSize);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A non-blocking input with nothing ready counts as the end, not as an error.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return {};
            return fail(errno_text(errno));
        }
        if (n == 0)
            return {};
        if (!write_all(out, buffer.get(), static_cast<std::size_t>(n), 0, false))
            return fail(errno_text(errno));
    }
}

} // namespace pellora
