#include "platform/app_dirs.h"

#include <cstdlib>

#include "platform/current_os.h"
#include "platform/home.h"

namespace pellora::platform {

namespace {

// Unset, empty and relative values all give none, which sends the Linux rules to their home-based
// defaults.
std::optional<std::filesystem::path> absolute_variable(char const* name)
{
    char const* value = std::getenv(name);
    // XDG variables only count when they hold an absolute path.
    if (!value || *value != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

FolderEnvironment current_environment()
{
    // The values fill the fields by position, and the three XDG ones share a type, so a swapped
    // pair would still compile.
    return { home_dir(), absolute_variable("XDG_DATA_HOME"), absolute_variable("XDG_CACHE_HOME"),
        absolute_variable("XDG_CONFIG_HOME") };
}

std::filesystem::path app_data_dir_macos(FolderEnvironment const& env)
{
    if (!env.home)
        return ".pellora";
    return *env.home / "Library/Application Support/com.pellora.Pellora";
}

std::filesystem::path app_data_dir_linux(FolderEnvironment const& env)
{
    // Tested before the home folder, so it counts even without one: /srv/data gives
    // /srv/data/pellora.
    if (env.xdg_data_home)
        return *env.xdg_data_home / "pellora";
    if (!env.home)
        return ".pellora";
    return *env.home / ".local/share/pellora";
}

std::filesystem::path app_cache_dir_macos(FolderEnvironment const& env)
{
    if (!env.home)
        return ".pellora/cache";
    return *env.home / "Library/Caches/com.pellora.Pellora";
}

std::filesystem::path app_cache_dir_linux(FolderEnvironment const& env)
{
    if (env.xdg_cache_home)
        return *env.xdg_cache_home / "pellora";
    if (!env.home)
        return ".pellora/cache";
    return *env.home / ".cache/pellora";
}

std::optional<std::filesystem::path> browser_config_root_macos(FolderEnvironment const& env)
{
    if (!env.home)
        return std::nullopt;
    return *env.home / "Library/Application Support";
}

std::optional<std::filesystem::path> browser_config_root_linux(FolderEnvironment const& env)
{
    // Returned with no subfolder added, because the browsers' own folders are joined on to it.
    if (env.xdg_config_home)
        return env.xdg_config_home;
    if (!env.home)
        return std::nullopt;
    return *env.home / ".config";
}

std::filesystem::path app_data_dir(FolderEnvironment const& env)
{
    return for_this_os(app_data_dir_linux, app_data_dir_macos, env);
}

std::filesystem::path app_cache_dir(FolderEnvironment const& env)
{
    return for_this_os(app_cache_dir_linux, app_cache_dir_macos, env);
}

std::optional<std::filesystem::path> browser_config_root(FolderEnvironment const& env)
{
    return for_this_os(browser_config_root_linux, browser_config_root_macos, env);
}

} // namespace pellora::platform
