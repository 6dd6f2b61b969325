// core/managed/installed_browsers.h: which of the launchable browsers are installed, how, and where.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managed/browser_build.h"
#include "core/record.h"
#include "platform/browser_table.h"

namespace pellora {

// One way a browser can be started here.
struct BrowserInstall {
    platform::BrowserBuild build = platform::BrowserBuild::Native;
    // What is started: the browser's own executable, the `flatpak` program, or the Snap's launcher.
    std::filesystem::path program;
    // What says it is installed: the executable, the Flatpak app's folder, the Snap's launcher.
    std::filesystem::path found;
    // A Flatpak's app id, a Snap's name; empty for a native build.
    std::string app;
    // The sandbox's own folder (~/.var/app/<id>, ~/snap/<name>), which it always reaches.
    std::optional<std::filesystem::path> own_folder;
    // The home folder whose folders that are not hidden a Snap reaches.
    std::optional<std::filesystem::path> home;

    bool operator==(BrowserInstall const&) const = default;
};

// Every way the browser of `key` (matched exactly) can be started, in the order they are preferred: its own
// executable (the first of the row's that exists; links followed, any kind of entry), then each of its
// Flatpak apps that is installed (its "current/active" folder exists in an installation) while a `flatpak`
// program is there, then its Snap's launcher when it exists. Nothing is started to find out. Empty for a
// key the table does not have.
[[nodiscard]] std::vector<BrowserInstall> browser_installs(
    platform::BrowserTable const& table, std::string_view key);

// The first of browser_installs; none when the browser cannot be started.
[[nodiscard]] std::optional<BrowserInstall> preferred_install(
    platform::BrowserTable const& table, std::string_view key);

// What says the browser of `key` is installed (preferred_install's `found`), as text; none when it is not.
[[nodiscard]] std::optional<std::string> get_browser_binary(
    platform::BrowserTable const& table, std::string_view key);

struct InstalledBrowser {
    std::string id;
    std::string name;
    std::string icon;
    std::string binary_path;
    // How the browser is installed (the way it is started).
    platform::BrowserBuild build = platform::BrowserBuild::Native;

    bool operator==(InstalledBrowser const&) const = default;
};

// The installed browsers in table order, each once, with its preferred install.
[[nodiscard]] std::vector<InstalledBrowser> list_installed_browsers_impl(platform::BrowserTable const& table);

template <> struct RecordOf<InstalledBrowser> {
    static constexpr std::string_view name = "InstalledBrowser";
    static constexpr auto members = std::tuple { member("id", &InstalledBrowser::id),
        member("name", &InstalledBrowser::name), member("icon", &InstalledBrowser::icon),
        member("binary_path", &InstalledBrowser::binary_path), member("build", &InstalledBrowser::build) };
};

} // namespace pellora
