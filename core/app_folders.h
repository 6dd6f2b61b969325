// core/app_folders.h: the folders the application reads and writes, all worked out from one environment.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/app_dirs.h"
#include "platform/browser_data_dirs.h"

namespace pellora {

struct AppFolders {
    // No empty set of folders: it would put the application's files into the working directory.
    AppFolders() = delete;
    // The library folder is "profiles" in the data folder.
    AppFolders(std::optional<std::filesystem::path> home, std::filesystem::path data,
        std::vector<platform::ChromeDataDir> chrome_data, platform::FirefoxFamilyDirs firefox_family);

    // The user's home folder; none when it is unknown.
    std::optional<std::filesystem::path> home;
    // The application's data folder (platform/app_dirs.h) and its profile library folder.
    std::filesystem::path data;
    std::filesystem::path profiles_base;
    // Where the installed browsers keep their own profiles.
    std::vector<platform::ChromeDataDir> chrome_data;
    platform::FirefoxFamilyDirs firefox_family;
    // The library's folders inside the Snaps' own folders (~/snap/<name>/common/pellora-profiles): a Snap
    // browser cannot open the library folder (it is hidden in the home), so its library profiles live there.
    std::vector<std::filesystem::path> snap_libraries;

    bool operator==(AppFolders const&) const = default;
};

// The library folder of a Snap whose own folder is `snap_folder` (~/snap/<name>).
[[nodiscard]] std::filesystem::path snap_library_folder(std::filesystem::path const& snap_folder);

// The folders of this platform for the environment: nothing is read from the process's own environment
// and nothing is created.
[[nodiscard]] AppFolders app_folders(platform::FolderEnvironment const& env);

} // namespace pellora
