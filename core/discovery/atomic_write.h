// core/discovery/atomic_write.h: replacing a small file so that readers see the old or the new content, never
// half.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace pellora {

// Writes the content to a fresh temporary file beside `path`, flushes it to disk and renames it over
// `path`. On failure `path` keeps its old content, no temporary file is left behind, and the error is the
// system's text ("No space left on device").
[[nodiscard]] Result<> write_file_atomically(std::filesystem::path const& path, std::string_view content);

} // namespace pellora
