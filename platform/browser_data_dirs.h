// platform/browser_data_dirs.h: where installed browsers keep their own profiles, per platform and per
// build (the browsers' own packages, their Flatpak apps and Snaps).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_dirs.h"
#include "platform/browser_table.h"

namespace pellora::platform {

// One Chrome-style browser's data folder (the folder holding "Default", "Profile 1", ...) and the build
// that keeps it there. `family` is the browser family's key as the core writes it ("chrome",
// "chrome-beta", "brave", "edge", "chromium", "arc", "vivaldi", "opera", ...).
struct ChromeDataDir {
    std::string family;
    std::filesystem::path folder;
    BrowserBuild build = BrowserBuild::Native;

    bool operator==(ChromeDataDir const&) const = default;
};

// One folder that may hold a Firefox-family browser's "profiles.ini" ("firefox", "zen", "librewolf",
// "floorp", "waterfox"), and the build that keeps it there. Firefox Developer Edition has none of its own:
// it lists its profile ("dev-edition-default") in Firefox's.
struct FirefoxDataDir {
    std::string family;
    std::filesystem::path folder;
    BrowserBuild build = BrowserBuild::Native;

    bool operator==(FirefoxDataDir const&) const = default;
};

// In the order they are read: family by family, each family's own package's folders first, then its
// Flatpak's, then its Snap's.
using FirefoxFamilyDirs = std::vector<FirefoxDataDir>;

// The Chrome-style data folders in a fixed order, whether or not the browsers are installed: family by
// family (each channel its own), the native folder first, then the Flatpak's (~/.var/app/<id>/config/...)
// and the Snap's (~/snap/<name>/...). macOS: below ~/Library/Application Support; Linux: below
// $XDG_CONFIG_HOME or ~/.config, without Arc. Empty when the folder they live under is unknown.
[[nodiscard]] std::vector<ChromeDataDir> chrome_data_dirs_macos(FolderEnvironment const& env);
[[nodiscard]] std::vector<ChromeDataDir> chrome_data_dirs_linux(FolderEnvironment const& env);
[[nodiscard]] std::vector<ChromeDataDir> chrome_data_dirs(FolderEnvironment const& env);

// macOS: below ~/Library/Application Support: Firefox (shared with the developer edition), zen (which keeps
// its profiles in zen/Profiles), librewolf, Floorp and Waterfox.
// Linux: Firefox's $XDG_CONFIG_HOME/mozilla/firefox (default ~/.config/mozilla/firefox, where a new user's
// profiles go) and then ~/.mozilla/firefox (kept by Firefox while that folder exists), Zen's
// $XDG_CONFIG_HOME/zen and legacy ~/.zen, LibreWolf's ~/.librewolf and $XDG_CONFIG_HOME/librewolf/librewolf,
// ~/.floorp, ~/.waterfox; and the same browsers' Flatpak and Snap folders.
[[nodiscard]] FirefoxFamilyDirs firefox_family_dirs_macos(FolderEnvironment const& env);
[[nodiscard]] FirefoxFamilyDirs firefox_family_dirs_linux(FolderEnvironment const& env);
[[nodiscard]] FirefoxFamilyDirs firefox_family_dirs(FolderEnvironment const& env);

// The names a Chrome-style browser's main executable runs under (the last component of its first
// argument), so that a process started without --user-data-dir can be tied to its family's data folder.
// Channels of one browser share names ("chrome"): the data folder's lock tells them apart.
struct ChromeExecutable {
    std::string family;
    std::vector<std::string> names;

    bool operator==(ChromeExecutable const&) const = default;
};

[[nodiscard]] std::vector<ChromeExecutable> chrome_executables_macos();
[[nodiscard]] std::vector<ChromeExecutable> chrome_executables_linux();
[[nodiscard]] std::vector<ChromeExecutable> chrome_executables();

// The programs Firefox-family browsers finally run as (the last component of the first argument).
[[nodiscard]] std::vector<std::string> firefox_executable_names();

} // namespace pellora::platform
