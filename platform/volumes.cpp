/*
 * Returns fixed mount-folder lists, one per system, without looking at the disk.
 */
#include "platform/volumes.h"

namespace pellora::platform {

std::vector<std::filesystem::path> volume_roots_macos() { return { "/Volumes" }; }

std::vector<std::filesystem::path> volume_roots_linux() { return { "/media", "/run/media", "/mnt" }; }

} // namespace pellora::platform
