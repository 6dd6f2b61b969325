// core/files/folder_size.h: how much the files of a folder tree hold.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/result.h"

namespace pellora {

// The sum of the logical lengths of the files below the folder. Symbolic links add nothing (neither the
// link nor its target), folders themselves add nothing, and whatever cannot be read counts as 0.
[[nodiscard]] std::uint64_t dir_size_bytes(std::filesystem::path const& dir);

// The same sum, measured on a worker for the window: without going into another mount (a mount point
// inside the tree adds nothing), and stoppable: none when `stop` was set before the walk ended. Fails with
// "Failed to measure <path>: <system text>" when the folder itself cannot be opened.
[[nodiscard]] Result<std::optional<std::uint64_t>> measure_folder_size(
    std::filesystem::path const& folder, std::atomic<bool> const& stop);

} // namespace pellora
