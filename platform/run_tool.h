// platform/run_tool.h: running a system tool to its end and collecting what it printed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/expected.h"

namespace pellora::platform {

// Variables a tool runs with instead of this process's own: each set to its value, or removed when it has
// none.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct ToolOutput {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when the tool did not exit normally
};

// Runs the program directly (no shell) with the arguments, standard input from /dev/null and this
// process's environment with the changes made, and waits for it to end; standard output and error are read
// side by side, so a tool that fills one of them never blocks. Fails with the system's error when the program
// cannot be started (missing, not executable); how the tool ends is not a failure. The child is always
// reaped.
[[nodiscard]] Expected<ToolOutput> run_tool(std::filesystem::path const& program,
    std::vector<std::string> const& args, EnvironmentChanges const& changes = {});

} // namespace pellora::platform
