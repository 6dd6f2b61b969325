// platform/browser_data_dirs.h: where installed browsers keep their own profiles, per platform.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_dirs.h"

namespace pellora::platform {

// One Chrome-style browser's data folder (the folder holding "Default", "Profile 1", ...). `family` is the
// browser family's key as the core writes it ("chrome", "brave", "edge", "chromium", "arc", "vivaldi",
// "opera").
struct ChromeDataDir {
    std::string family;
    std::filesystem::path folder;

    bool operator==(ChromeDataDir const&) const = default;
};

// The folders that may hold the "profiles.ini" of each Firefox-family browser, in the order they are
// read; empty where a browser has no folder of its own on the platform, or the home folder is unknown.
struct FirefoxFamilyDirs {
    std::vector<std::filesystem::path> firefox;
    std::vector<std::filesystem::path> firefox_dev;
    std::vector<std::filesystem::path> zen;

    bool operator==(FirefoxFamilyDirs const&) const = default;
};

// The Chrome-style data folders in a fixed order (chrome, brave, edge, chromium, arc, vivaldi, opera),
// whether or not the browsers are installed. macOS: below ~/Library/Application Support; Linux: below
// $XDG_CONFIG_HOME or ~/.config, without Arc. Empty when the folder they live under is unknown.
[[nodiscard]] std::vector<ChromeDataDir> chrome_data_dirs_macos(FolderEnvironment const& env);
[[nodiscard]] std::vector<ChromeDataDir> chrome_data_dirs_linux(FolderEnvironment const& env);
[[nodiscard]] std::vector<ChromeDataDir> chrome_data_dirs(FolderEnvironment const& env);

// macOS: Firefox, Firefox Developer Edition and Zen/Profiles below ~/Library/Application Support.
// Linux: $XDG_CONFIG_HOME/mozilla/firefox (default ~/.config/mozilla/firefox, where a new user's profiles
// go) and then ~/.mozilla/firefox (kept by Firefox while that folder exists); no folder for the developer
// edition (it shares Firefox's), and ~/.zen.
[[nodiscard]] FirefoxFamilyDirs firefox_family_dirs_macos(FolderEnvironment const& env);
[[nodiscard]] FirefoxFamilyDirs firefox_family_dirs_linux(FolderEnvironment const& env);
[[nodiscard]] FirefoxFamilyDirs firefox_family_dirs(FolderEnvironment const& env);

// The names a Chrome-style browser's main executable runs under (the last component of its first
// argument), so that a process started without --user-data-dir can be tied to its family's data folder.
struct ChromeExecutable {
    std::string family;
    std::vector<std::string> names;

    bool operator==(ChromeExecutable const&) const = default;
};

[[nodiscard]] std::vector<ChromeExecutable> chrome_executables_macos();
[[nodiscard]] std::vector<ChromeExecutable> chrome_executables_linux();
[[nodiscard]] std::vector<ChromeExecutable> chrome_executables();

} // namespace pellora::platform
