// platform/browser_table.h: the browsers Pellora can start, and where their programs are: the browsers'
// own packages, Flatpak apps and Snaps.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::platform {

// How a browser is installed: its own package or tarball (a program that runs as it is), a Flatpak app
// (started through `flatpak run`) or a Snap (started through its launcher in /snap/bin). The sandboxed
// builds reach only some folders.
enum class BrowserBuild { Native, Flatpak, Snap };

// "native", "flatpak" or "snap".
[[nodiscard]] std::string_view build_key(BrowserBuild build);
// "Flatpak" or "Snap"; empty for a native build, which needs no word.
[[nodiscard]] std::string_view build_label(BrowserBuild build);

// One Flatpak app id of a browser: the folders whose existence says it is installed
// ("<installation>/app/<id>/current/active", the user's installation first), and the app's own folder
// (~/.var/app/<id>), which the app reaches without being given access.
struct FlatpakApp {
    std::string app_id;
    std::vector<std::filesystem::path> installed;
    std::optional<std::filesystem::path> own_folder;

    bool operator==(FlatpakApp const&) const = default;
};

// A browser's Snap: its name, its launcher (/snap/bin/<name>), its own folder (~/snap/<name>) and the home
// folder whose folders that are not hidden it reaches.
struct SnapApp {
    std::string name;
    std::filesystem::path launcher;
    std::optional<std::filesystem::path> own_folder;
    std::optional<std::filesystem::path> home;

    bool operator==(SnapApp const&) const = default;
};

// One launchable browser: its key ("chrome", "chrome-beta"), display name, icon suffix ("google" gives the
// icon class "pi pi-google") and where it is looked for, in order: its own executables (the first that
// exists is used), then its Flatpak apps (started with the first `flatpak` program of `flatpak_programs`
// that exists), then its Snap.
struct BrowserRow {
    std::string key;
    std::string name;
    std::string icon_suffix;
    std::vector<std::filesystem::path> executables;
    std::vector<FlatpakApp> flatpaks = {};
    std::vector<std::filesystem::path> flatpak_programs = {};
    std::optional<SnapApp> snap = std::nullopt;

    bool operator==(BrowserRow const&) const = default;
};

using BrowserTable = std::vector<BrowserRow>;

// Where the Linux table looks for programs: `system` is the root below which the fixed paths (/usr/bin),
// /opt, /usr/local/bin, the system's Flatpak installation (/var/lib/flatpak) and /snap/bin are taken;
// `path` the folders of PATH in order; `user_data` the user's data folder ($XDG_DATA_HOME or
// ~/.local/share), whose "flatpak" is the user's own installation; `home` the home folder the sandboxes'
// own folders are in. Tests give folders of their own.
struct BrowserSearchRoots {
    std::filesystem::path system = "/";
    std::vector<std::filesystem::path> path = {};
    std::optional<std::filesystem::path> user_data = std::nullopt;
    std::optional<std::filesystem::path> home = std::nullopt;

    bool operator==(BrowserSearchRoots const&) const = default;
};

// The roots of this process: "/", its PATH (absolute entries only), the user's data and home folders.
[[nodiscard]] BrowserSearchRoots current_search_roots();
// The folders of a PATH text: its absolute entries in order, each once.
[[nodiscard]] std::vector<std::filesystem::path> path_folders(std::string_view path_variable);

// One path per browser under /Applications.
[[nodiscard]] BrowserTable browser_table_macos();
// Per browser: the usual /usr/bin names of the Debian and vendor packages, the programs' names on PATH,
// the vendors' folders under /opt, /usr/local/bin, the Flathub app ids and the Snap.
[[nodiscard]] BrowserTable browser_table_linux(BrowserSearchRoots const& roots = {});
// The table of the platform this program was built for, over this process's roots.
[[nodiscard]] BrowserTable browser_table();

} // namespace pellora::platform
