#include "core/app_folders.h"

#include "platform/browser_table.h"
#include "platform/current_os.h"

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

std::filesystem::path snap_library_folder(std::filesystem::path const& snap_folder)
{
    return snap_folder / "common/pellora-profiles";
}

AppFolders app_folders(platform::FolderEnvironment const& env)
{
    AppFolders folders { env.home, platform::app_data_dir(env), platform::chrome_data_dirs(env),
        platform::firefox_family_dirs(env) };
    auto const snaps
        = platform::for_this_os([&] { return platform::browser_table_linux({ .home = env.home }); },
            [] { return platform::BrowserTable {}; });
    for (auto const& row : snaps) {
        if (row.snap && row.snap->own_folder)
            folders.snap_libraries.push_back(snap_library_folder(*row.snap->own_folder));
    }
    return folders;
}

} // namespace pellora
