// platform/rename_entry.h: renaming an entry of an open folder without ever replacing another one.
#pragma once

#include <cstddef>

namespace pellora::platform {

// Renames the entry `from` of the open folder `at` to `to` in the same folder. An existing `to` is never
// replaced: the call fails with EEXIST instead, decided by the system in the same step as the rename,
// so no other program can slip a file in between. A link is renamed itself, never what it points to.
// Answers 0, or the error number (EINVAL or ENOTSUP where the file system cannot rename that way).
[[nodiscard]] int rename_no_replace(int at, char const* from, char const* to);

// The longest name, in bytes, that the file system of the open folder `at` takes for an entry.
[[nodiscard]] std::size_t longest_name(int at);

} // namespace pellora::platform
