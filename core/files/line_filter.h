// core/files/line_filter.h: finding and taking out lines of a text file of any size, read in pieces rather
// than whole, the rest of the file kept byte for byte.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/result.h"

namespace pellora {

// Tells a line (without its line feed; a carriage return before it stays part of the line).
using LineTest = std::function<bool(std::string_view line)>;

// Whether some line of the file passes `test`. Only a regular file is read, never through a link at its
// own name, and without waiting on it. Fails with the system's error text or "not a regular file".
[[nodiscard]] Result<bool> file_has_line(std::filesystem::path const& file, LineTest const& test);

// Takes the lines that pass `test` out of the file, which is replaced atomically (write_file_atomically,
// its permissions kept); every other byte stays as it was, line feeds and a last line without one
// included. A file without such lines is left untouched. True when lines were taken out. Reads as
// file_has_line does and fails with its texts or those of the write.
[[nodiscard]] Result<bool> remove_lines(std::filesystem::path const& file, LineTest const& test);

} // namespace pellora
