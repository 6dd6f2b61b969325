// platform/file_copy.h: copying the bytes of one open file into another, as fast as the system allows.
#pragma once

#include <cstdint>

#include "platform/expected.h"

namespace pellora::platform {

// Copies a regular file of `size` bytes from the start of `in` to the start of `out` and gives `out`
// that length. Holes of a sparse file stay holes where the system can tell them (Linux). Fails with the
// system's error.
[[nodiscard]] Expected<void> copy_file_contents(int in, int out, std::uint64_t size);

// Copies `length` bytes at `offset` from `in` to the same offset of `out` through a large buffer, the way
// where the system has no faster one; a file that became shorter meanwhile is copied to its end.
[[nodiscard]] Expected<void> copy_range_buffered(int in, int out, std::uint64_t offset, std::uint64_t length);

} // namespace pellora::platform
