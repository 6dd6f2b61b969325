// platform/mount_points.h: where file systems are mounted, as this process sees them.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/expected.h"

namespace pellora::platform {

// The mount points listed in the text of a Linux mountinfo table (/proc/<pid>/mountinfo): the fifth field
// of each line, with the table's octal escapes (\040 for a blank and the like) undone.
[[nodiscard]] std::vector<std::filesystem::path> mount_points_in_mountinfo(std::string_view table);

// Every mount point of this process's view of the system. Fails with the system's error, and with
// ENOSYS where the system gives no such list (macOS here): the caller then looks for mounts itself.
[[nodiscard]] Expected<std::vector<std::filesystem::path>> mount_points();

} // namespace pellora::platform
