/*
 * Makes the Linux list the answer of volume_roots.
 */
#include "platform/volumes.h"

namespace pellora::platform {

std::vector<std::filesystem::path> volume_roots() { return volume_roots_linux(); }

} // namespace pellora::platform
