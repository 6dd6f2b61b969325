// core/profile/folder_size.h: measuring how much a profile folder holds, on a worker, stoppable.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/result.h"

namespace pellora {

// The sum of the logical lengths of the files below the folder, counted like dir_size_bytes (links add
// nothing and are never followed) without going into another mount (a mount point inside the tree adds
// nothing). Folders that cannot be read add nothing. None when `stop` was set before the walk ended.
// Fails with "Failed to measure <path>: <system text>" when the folder itself cannot be opened.
[[nodiscard]] Result<std::optional<std::uint64_t>> measure_folder_size(
    std::filesystem::path const& folder, std::atomic<bool> const& stop);

} // namespace pellora
