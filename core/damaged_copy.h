// core/damaged_copy.h: keeping a file that cannot be read beside it before it is written anew.
#pragma once

#include <filesystem>

#include "core/result.h"

namespace pellora {

// Keeps the bytes of the file (one of the application's own files that cannot be read as it should:
// damaged, edited by hand, too large) beside it as "<file>.damaged-<UTC time>", with "-2", "-3" ... after
// the time when that name is taken, readable by its owner only, so what it held can be recovered by hand
// after the file is rewritten without it. A copy kept earlier with the same bytes is that copy: a file that
// stays damaged is not copied again. Any size is copied without reading it whole. Answers the copy's path;
// fails with the system's error text (the file cannot be read, or the copy cannot be written), and then
// leaves nothing behind.
[[nodiscard]] Result<std::filesystem::path> keep_damaged_copy(std::filesystem::path const& file);

} // namespace pellora
