// core/profile/dir_size.h: the total size of the files of a folder tree.
#pragma once

#include <cstdint>
#include <filesystem>

namespace pellora {

// The sum of the logical lengths of the files below the folder. Symbolic links add nothing (neither the
// link nor its target), folders themselves add nothing, and whatever cannot be read counts as 0.
[[nodiscard]] std::uint64_t dir_size_bytes(std::filesystem::path const& dir);

} // namespace pellora
