// platform/lock_link.h: the symbolic links browsers keep as lock files, read without following them.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace pellora::platform {

struct LockLink {
    std::string target; // the link's text, such as "host-1234"
    std::chrono::system_clock::time_point made; // when the link was written
};

// The link at `path`; none when there is no symbolic link there or it cannot be read.
[[nodiscard]] std::optional<LockLink> read_lock_link(std::filesystem::path const& path);

} // namespace pellora::platform
