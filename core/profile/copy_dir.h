// core/profile/copy_dir.h: copying a folder tree, without its symbolic links.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/result.h"

namespace pellora {

// Creates `destination` with its parents and copies the tree of `source` into it: folders recursively,
// files with their contents and permission bits (an existing file is overwritten), symbolic links not at
// all. The first failure stops the copy and is answered with the system's error text; what was copied
// before it stays.
[[nodiscard]] Result<void> copy_dir_recursive(
    std::filesystem::path const& source, std::filesystem::path const& destination);

// What a caller may add to a copy: entries it leaves out (by name, file type bits and depth, 0 for the
// entries of `source` itself; files and folders alike) and a running count of the bytes copied, reported
// after each file.
struct CopyOptions {
    std::function<bool(std::string const& name, unsigned type, int depth)> skip;
    std::function<void(std::uint64_t bytes_so_far)> copied;
};
[[nodiscard]] Result<void> copy_dir_recursive(std::filesystem::path const& source,
    std::filesystem::path const& destination, CopyOptions const& options);

} // namespace pellora
