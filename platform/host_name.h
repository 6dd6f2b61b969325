// platform/host_name.h: this machine's network name.
#pragma once

#include <string>

namespace pellora::platform {

// The host name as the system reports it; empty when it cannot be read.
[[nodiscard]] std::string host_name();

} // namespace pellora::platform
