#include "platform/volumes.h"

#include "platform/current_os.h"

namespace pellora::platform {

std::vector<std::filesystem::path> volume_roots_macos() { return { "/Volumes" }; }

std::vector<std::filesystem::path> volume_roots_linux() { return { "/media", "/run/media", "/mnt" }; }

std::vector<std::filesystem::path> volume_roots()
{
    return for_this_os(volume_roots_linux, volume_roots_macos);
}

} // namespace pellora::platform
