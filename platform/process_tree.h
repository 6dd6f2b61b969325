// platform/process_tree.h: which processes a process started, and which process started it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pellora::platform {

// The processes below this one in the process table (its children, their children and so on), read
// afresh, each listed before its parent: the deepest first, so they can be asked to end before the
// process that would otherwise start them again. Empty when it has none or is gone.
[[nodiscard]] std::vector<std::uint32_t> descendants_of(std::uint32_t pid);

// The process that the system counts as this one's parent now; none when the process is gone.
[[nodiscard]] std::optional<std::uint32_t> parent_of(std::uint32_t pid);

} // namespace pellora::platform
