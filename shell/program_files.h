// shell/program_files.h: where Pellora's two programs find each other: the command `pellora`, which answers
// the command line and clicked links without any window library, and the window program it starts.
#pragma once

#include <filesystem>
#include <optional>

namespace pellora {

// The window program beside the command: in the same folder (a build folder), else in the installed
// layout's folder for programs that only other programs start (<prefix>/libexec/pellora). None when it is
// in neither place.
[[nodiscard]] std::optional<std::filesystem::path> window_program(std::filesystem::path const& command);

// The command beside the window program, the other way round; none when it is in neither place.
[[nodiscard]] std::optional<std::filesystem::path> command_program(std::filesystem::path const& window);

} // namespace pellora
