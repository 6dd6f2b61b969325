// core/managed/profiles_base_dir.h: the folder of the application's own profile library.
#pragma once

#include <filesystem>

namespace pellora {

// The application data folder (platform/app_dirs.h) for this process's environment.
[[nodiscard]] std::filesystem::path app_data_dir();

// The application data folder joined with "profiles", as a path only: nothing is created.
[[nodiscard]] std::filesystem::path profiles_base_path();

// The application data folder joined with "profiles", created with its parents when it does not exist
// (a failure is logged as a warning and the path returned anyway). Never fails.
[[nodiscard]] std::filesystem::path profiles_base_dir();

} // namespace pellora
