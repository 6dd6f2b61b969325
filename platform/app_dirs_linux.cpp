/*
 * Ties the platform-neutral folder functions to the Linux rules at link time, so callers need no
 * platform test of their own.
 */
#include "platform/app_dirs.h"

namespace pellora::platform {

std::filesystem::path app_data_dir(FolderEnvironment const& env) { return app_data_dir_linux(env); }
std::filesystem::path app_cache_dir(FolderEnvironment const& env) { return app_cache_dir_linux(env); }
std::optional<std::filesystem::path> browser_config_root(FolderEnvironment const& env)
{
    return browser_config_root_linux(env);
}

} // namespace pellora::platform
