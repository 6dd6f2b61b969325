// core/files/path_checks.h: yes-or-no questions about paths, where a path that cannot be looked at counts as
// no.
#pragma once

#include <filesystem>

namespace pellora {

// True when something exists at the path (links followed: a dangling link does not).
[[nodiscard]] inline bool path_exists(std::filesystem::path const& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// True when the path is a folder (links followed).
[[nodiscard]] inline bool is_folder(std::filesystem::path const& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace pellora
