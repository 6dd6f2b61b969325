// core/files/copy_dir.h: copying a folder tree, without its symbolic links.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/result.h"

namespace pellora {

// Creates `destination` with its parents and copies the tree of `source` into it: folders recursively,
// files with their contents and permission bits (an existing file is overwritten), symbolic links not at
// all. Sockets, FIFOs and devices are not copied either and never opened; each one left out is logged
// (a warning naming its path). The first failure stops the copy and is answered with the system's error
// text, after the path of the file concerned when it is one file's failure ("<path>: <system text>");
// what was copied before it stays. Memory and time grow with the depth and the number of entries, as the
// walk's (walk_folder).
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
