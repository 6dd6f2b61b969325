#include "core/app_folders.h"

namespace pellora {

AppFolders app_folders(platform::FolderEnvironment const& env)
{
    auto data = platform::app_data_dir(env);
    auto profiles_base = data / "profiles";
    return { env.home, std::move(data), std::move(profiles_base), platform::chrome_data_dirs(env),
        platform::firefox_family_dirs(env) };
}

} // namespace pellora
