// platform/volumes.h: the folders under which removable and network volumes are mounted.
#pragma once

#include <filesystem>
#include <vector>

namespace pellora::platform {

// macOS: /Volumes. Linux: /media, /run/media and /mnt. A path inside one of them (or the folder itself)
// lies on a mounted volume.
[[nodiscard]] std::vector<std::filesystem::path> volume_roots_macos();
[[nodiscard]] std::vector<std::filesystem::path> volume_roots_linux();
[[nodiscard]] std::vector<std::filesystem::path> volume_roots();

} // namespace pellora::platform
