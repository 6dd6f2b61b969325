// platform/io.h: reading and writing descriptors, again after a signal interrupted the call.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/expected.h"

namespace pellora::platform {

// Calls `call` (a system call answering -1 with errno on failure) again for as long as it fails with EINTR,
// a signal that arrived before it did anything; answers its result.
template <class Call> auto retry_interrupted(Call&& call) -> decltype(call())
{
    for (;;) {
        auto const result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// What one read(2) of up to `size` bytes gave: the number of bytes, 0 at the end. Fails with the system's
// error (EAGAIN for a descriptor that would have to wait).
[[nodiscard]] Expected<std::size_t> read_some(int fd, void* buffer, std::size_t size);

// The same at `offset` (pread(2)), leaving the descriptor's position alone.
[[nodiscard]] Expected<std::size_t> read_some_at(
    int fd, void* buffer, std::size_t size, std::uint64_t offset);

// Writes all `size` bytes, in as many writes as it takes. Fails with the system's error; part of the data
// may have been written then.
[[nodiscard]] Expected<void> write_all(int fd, void const* data, std::size_t size);

// The same at `offset` (pwrite(2)), leaving the descriptor's position alone.
[[nodiscard]] Expected<void> write_all_at(int fd, void const* data, std::size_t size, std::uint64_t offset);

} // namespace pellora::platform
