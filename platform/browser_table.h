// platform/browser_table.h: the browsers Pellora can start, and where their executables are.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pellora::platform {

// One launchable browser: its key ("chrome"), display name, icon suffix ("google" gives the icon class
// "pi pi-google") and the executable paths looked for, in order (the first that exists is used).
struct BrowserRow {
    std::string key;
    std::string name;
    std::string icon_suffix;
    std::vector<std::filesystem::path> executables;

    bool operator==(BrowserRow const&) const = default;
};

using BrowserTable = std::vector<BrowserRow>;

// One path per browser under /Applications.
[[nodiscard]] BrowserTable browser_table_macos();
// The usual /usr/bin names of the Debian and vendor packages.
[[nodiscard]] BrowserTable browser_table_linux();
// The table of the platform this program was built for.
[[nodiscard]] BrowserTable browser_table();

} // namespace pellora::platform
