/*
 * Moves a range through one 1 MiB heap buffer, reading and writing at the same explicit offset,
 * which advances by the bytes actually read, so a short read just means another round.
 */
#include "platform/file_copy.h"

#include <algorithm>
#include <memory>

#include "platform/io.h"

namespace pellora::platform {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

} // namespace

Expected<void> copy_range_buffered(int in, int out, std::uint64_t offset, std::uint64_t length)
{
    auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    while (length > 0) {
        auto const want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBufferSize));
        auto const n = read_some_at(in, buffer.get(), want, offset);
        if (!n)
            return tl::unexpected(n.error());
        if (*n == 0)
            break; // the file became shorter while we copied it
        // Writes *n bytes, not `want`: the buffer starts uninitialised and a read may fill only
        // part of it.
        if (auto written = write_all_at(out, buffer.get(), *n, offset); !written)
            return written;
        offset += *n;
        length -= *n;
    }
    return {};
}

} // namespace pellora::platform
