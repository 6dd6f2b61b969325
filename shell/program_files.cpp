/*
 * Finds one of the two programs from the path of the other. The same folder is tried first, then a
 * relative folder fixed when the program is built, and the first executable regular file wins.
 */
#include "shell/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr char kWindowName[] = "pellora-window";
constexpr char kCommandName[] = "pellora";

std::optional<fs::path> first_program(std::initializer_list<fs::path> candidates)
{
    for (auto const& candidate : candidates) {
        struct stat info { };
        // The file type is checked too, because a folder can pass the X_OK test.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> window_program(fs::path const& command)
{
    auto const folder = command.parent_path();
    return first_program({ folder / kWindowName, folder / PELLORA_WINDOW_FROM_COMMAND / kWindowName });
}

std::optional<fs::path> command_program(fs::path const& window)
{
    auto const folder = window.parent_path();
    return first_program({ folder / kCommandName, folder / PELLORA_COMMAND_FROM_WINDOW / kCommandName });
}

} // namespace pellora
