#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/io.h"

namespace pellora::platform {

namespace {

// In-kernel copy of one range; falls back to the buffer when the kernel cannot copy between these files.
Expected<void> copy_range(int in, int out, std::uint64_t offset, std::uint64_t length)
{
    auto in_offset = static_cast<off64_t>(offset);
    auto out_offset = static_cast<off64_t>(offset);
    while (length > 0) {
        auto const chunk
            = static_cast<std::size_t>(std::min<std::uint64_t>(length, std::uint64_t { 1 } << 30));
        auto const n = retry_interrupted(
            [&] { return ::copy_file_range(in, &in_offset, out, &out_offset, chunk, 0); });
        if (n < 0) {
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF
                || errno == EPERM)
                return copy_range_buffered(in, out, static_cast<std::uint64_t>(in_offset), length);
            return last_failure();
        }
        if (n == 0)
            break; // the file became shorter while we copied it
        length -= static_cast<std::uint64_t>(n);
    }
    return {};
}

} // namespace

Expected<void> copy_file_contents(int in, int out, std::uint64_t size)
{
    // Copy only the ranges that hold data; the holes between them are made by the final truncate.
    std::uint64_t offset = 0;
    while (offset < size) {
        auto data = ::lseek(in, static_cast<off_t>(offset), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            // The file system cannot tell holes: copy the rest as one range.
            if (auto copied = copy_range(in, out, offset, size - offset); !copied)
                return copied;
            break;
        }
        auto hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            hole = static_cast<off_t>(size);
        auto const end = std::min<std::uint64_t>(static_cast<std::uint64_t>(hole), size);
        if (static_cast<std::uint64_t>(data) >= end)
            break;
        if (auto copied
            = copy_range(in, out, static_cast<std::uint64_t>(data), end - static_cast<std::uint64_t>(data));
            !copied)
            return copied;
        offset = end;
    }
    if (::ftruncate(out, static_cast<off_t>(size)) != 0)
        return last_failure();
    return {};
}

} // namespace pellora::platform
