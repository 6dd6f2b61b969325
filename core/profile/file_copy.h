// core/profile/file_copy.h: copying the bytes of one open file into another, as fast as the system allows.
#pragma once

#include <cstdint>

#include "core/result.h"

namespace pellora {

// Copies a regular file of `size` bytes from the start of `in` to the start of `out` and gives `out`
// that length. Holes of a sparse file stay holes where the system can tell them. Fails with the
// system's error text.
[[nodiscard]] Result<void> copy_file_contents(int in, int out, std::uint64_t size);

// Copies whatever can be read from `in` until its end (or until it has nothing more without waiting).
[[nodiscard]] Result<void> copy_stream(int in, int out);

// Copies `length` bytes at `offset` from `in` to the same offset of `out` through a large buffer.
[[nodiscard]] Result<void> copy_range_buffered(int in, int out, std::uint64_t offset, std::uint64_t length);

} // namespace pellora
