// core/ports/process_command.h: the command line shown beside a port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pellora {

// The process's arguments joined with single blanks (invalid UTF-8 replaced by U+FFFD), read afresh for
// this one process; its short name when no argument can be read (kernel threads); none when there is no
// such process.
[[nodiscard]] std::optional<std::string> get_process_command(std::uint32_t pid);

} // namespace pellora
