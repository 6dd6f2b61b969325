// core/managed/profiles_base_dir.h: the folder of the application's own profile library.
#pragma once

#include <filesystem>

#include "core/app_folders.h"

namespace pellora {

// The library's folder (`folders.profiles_base`), created with its parents when it does not exist (a
// failure is logged as a warning and the path returned anyway). Never fails.
[[nodiscard]] std::filesystem::path profiles_base_dir(AppFolders const& folders);

} // namespace pellora
