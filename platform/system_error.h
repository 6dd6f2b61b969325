// platform/system_error.h: the system's error numbers as the error codes platform functions answer.
#pragma once

#include <cerrno>
#include <system_error>

namespace pellora::platform {

// The error number as a code of the system's category, whose message is the system's own wording.
[[nodiscard]] inline std::error_code system_error(int error) { return { error, std::system_category() }; }

// errno as it stands.
[[nodiscard]] inline std::error_code last_error() { return system_error(errno); }

} // namespace pellora::platform
