// platform/app_dirs.h: where the application keeps its own data and cache.
#pragma once

#include <filesystem>
#include <optional>

namespace pellora::platform {

// The environment that decides the folders, so both platforms' rules can be computed anywhere.
struct FolderEnvironment {
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> xdg_data_home; // Linux only; unset or empty when not given
    std::optional<std::filesystem::path> xdg_cache_home;
    std::optional<std::filesystem::path> xdg_config_home;
};

// The environment of this process (HOME with the user-database fallback, the XDG variables).
[[nodiscard]] FolderEnvironment current_environment();

// The application data folder: ~/Library/Application Support/com.pellora.Pellora on macOS,
// $XDG_DATA_HOME/pellora or ~/.local/share/pellora on Linux; ".pellora" (relative) without a home.
[[nodiscard]] std::filesystem::path app_data_dir_macos(FolderEnvironment const& env);
[[nodiscard]] std::filesystem::path app_data_dir_linux(FolderEnvironment const& env);
[[nodiscard]] std::filesystem::path app_data_dir(FolderEnvironment const& env);

// The application cache folder (web view caches): ~/Library/Caches/com.pellora.Pellora on macOS,
// $XDG_CACHE_HOME/pellora or ~/.cache/pellora on Linux; ".pellora/cache" (relative) without a home.
[[nodiscard]] std::filesystem::path app_cache_dir_macos(FolderEnvironment const& env);
[[nodiscard]] std::filesystem::path app_cache_dir_linux(FolderEnvironment const& env);
[[nodiscard]] std::filesystem::path app_cache_dir(FolderEnvironment const& env);

// The folder under which Chrome-style browsers keep their data folders: ~/Library/Application Support on
// macOS, $XDG_CONFIG_HOME or ~/.config on Linux; none without a home.
[[nodiscard]] std::optional<std::filesystem::path> browser_config_root_macos(FolderEnvironment const& env);
[[nodiscard]] std::optional<std::filesystem::path> browser_config_root_linux(FolderEnvironment const& env);
[[nodiscard]] std::optional<std::filesystem::path> browser_config_root(FolderEnvironment const& env);

} // namespace pellora::platform
