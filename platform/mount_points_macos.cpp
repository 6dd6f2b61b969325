#include <cerrno>

#include "platform/mount_points.h"

namespace pellora::platform {

// The removal looks for mounts by walking the tree there.
Expected<std::vector<std::filesystem::path>> mount_points() { return failure(ENOSYS); }

} // namespace pellora::platform
