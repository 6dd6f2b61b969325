/*
 * Turns one environment value into the full set of folders, leaving the lookups to the platform
 * helpers.
 */
#include "core/app_folders.h"

namespace pellora {

// `this->data` is the member, filled first because it is declared before profiles_base; the
// parameter `data` is already moved from by then.
AppFolders::AppFolders(std::optional<std::filesystem::path> home, std::filesystem::path data,
    std::vector<platform::ChromeDataDir> chrome_data, platform::FirefoxFamilyDirs firefox_family)
    : home(std::move(home))
    , data(std::move(data))
    , profiles_base(this->data / "profiles")
    , chrome_data(std::move(chrome_data))
    , firefox_family(std::move(firefox_family))
{
}

AppFolders app_folders(platform::FolderEnvironment const& env)
{
    return { env.home, platform::app_data_dir(env), platform::chrome_data_dirs(env),
        platform::firefox_family_dirs(env) };
}

} // namespace pellora
