// core/whole_file.h: reading a small file whole, and replacing a file whole without ever leaving it
// half written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace pellora {

// The file's bytes; fails with the system's error text.
[[nodiscard]] Result<std::string> read_whole_file(std::filesystem::path const& file);

// The whole file as UTF-8 text (links followed), for optional files whose absence has a fallback; none
// when it cannot be opened or read (a folder included) or is not well-formed UTF-8.
[[nodiscard]] std::optional<std::string> read_text_file(std::filesystem::path const& file);

// Writes the bytes to a new file beside `file`, flushes it to disk and renames it over `file`, so a
// reader sees either the old content or the new one, also after a crash or a full disk. A failure
// removes the new file, leaves the old one as it was and answers the system's error text.
// With KeepOrDefault an existing file's permission bits are kept and a new file gets 0666 less the
// file-creation mask; with OwnerOnly the file is readable and writable by its owner alone (0600).
enum class FileAccess { KeepOrDefault, OwnerOnly };
[[nodiscard]] Result<void> write_file_atomically(
    std::filesystem::path const& file, std::string_view bytes, FileAccess access = FileAccess::KeepOrDefault);

} // namespace pellora
