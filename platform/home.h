// platform/home.h: the user's home folder.
#pragma once

#include <filesystem>
#include <optional>

namespace pellora::platform {

// HOME when it is set and not empty, else the home folder of the user database's entry for this user;
// none when neither is known.
[[nodiscard]] std::optional<std::filesystem::path> home_dir();

} // namespace pellora::platform
