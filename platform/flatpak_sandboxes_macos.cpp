#include "platform/flatpak_sandboxes.h"

namespace pellora::platform {

// There is no Flatpak on macOS, and every process shares one number space.
std::optional<std::uint64_t> pid_namespace_of(std::uint32_t) { return std::nullopt; }

std::optional<std::uint32_t> process_in_pid_namespace(std::uint64_t, std::uint32_t) { return std::nullopt; }

} // namespace pellora::platform
