// core/discovery/read_text_file.h: reading a small optional file of a browser or profile as text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellora {

// The whole file as UTF-8 text (links followed); none when it cannot be opened or read, is not a
// regular readable file, or is not well-formed UTF-8.
[[nodiscard]] std::optional<std::string> read_text_file(std::filesystem::path const& path);

} // namespace pellora
