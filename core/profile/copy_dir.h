// core/profile/copy_dir.h: copying a folder tree, without its symbolic links.
#pragma once

#include <filesystem>

#include "core/result.h"

namespace pellora {

// Creates `destination` with its parents and copies the tree of `source` into it: folders recursively,
// files with their contents and permission bits (an existing file is overwritten), symbolic links not at
// all. The first failure stops the copy and is answered with the system's error text; what was copied
// before it stays.
[[nodiscard]] Result<void> copy_dir_recursive(
    std::filesystem::path const& source, std::filesystem::path const& destination);

} // namespace pellora
