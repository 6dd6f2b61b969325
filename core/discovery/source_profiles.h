// core/discovery/source_profiles.h: discovery over the browsers' folders and the user's source folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/discovery/detected_profile.h"
#include "core/result.h"
#include "platform/browser_table.h"

namespace pellora {

// The Chrome-style families of the table whose browser is installed, in the table's order.
[[nodiscard]] std::vector<NativeBrowser> installed_chrome_families(platform::BrowserTable const& browsers);

// Sets each profile's browser_installed: whether `browsers` can start it (its family's browser, for unknown
// a Chrome-style one, is installed as a build that can open its folder); its build: the build that starts it
// (install_for_folder); and its start_problem: the refusal of a sandboxed build that is installed but cannot
// open the folder.
void mark_installed(std::vector<DetectedProfile>& profiles, platform::BrowserTable const& browsers);

// The browsers' own profiles (detect_all over `folders`), then each source folder's profiles in list order,
// each marked running or not, and whether its browser is installed. A source that cannot be scanned (removed,
// unmounted) only logs a warning. Profiles found twice are kept twice. `browsers` decides which browser
// starts a profile whose family nothing tells.
[[nodiscard]] std::vector<DetectedProfile> list_all_source_profiles_impl(
    std::vector<std::string> const& sources, AppFolders const& folders,
    platform::BrowserTable const& browsers);

// The profiles in one folder, scanned through its canonical path. Fails with "Invalid path '<path>':
// <system text>", "Not a directory: <path>" or, when the home folder is known and the folder lies neither
// inside it nor inside a volume root, "Cannot scan outside home directory or mounted volumes".
[[nodiscard]] Result<std::vector<DetectedProfile>> scan_custom_path_impl(std::filesystem::path const& path,
    AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots,
    platform::BrowserTable const& browsers);

} // namespace pellora
