#include "platform/browser_table.h"

#include <algorithm>
#include <cstdlib>

#include "platform/app_dirs.h"
#include "platform/current_os.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

// One browser on Linux: the names of its programs (in /usr/bin, on PATH, in /usr/local/bin), its
// vendor's folders below /opt, its Flathub app ids and its Snap.
struct LinuxBrowser {
    char const* key;
    char const* name;
    char const* icon;
    std::vector<char const*> programs;
    std::vector<char const*> opt = {};
    std::vector<char const*> flatpaks = {};
    char const* snap = nullptr;
};

std::vector<LinuxBrowser> const& linux_browsers()
{
    static std::vector<LinuxBrowser> const browsers = {
        { "chrome", "Google Chrome", "google", { "google-chrome-stable", "google-chrome" },
            { "google/chrome/google-chrome" }, { "com.google.Chrome" } },
        { "chrome-beta", "Google Chrome Beta", "google", { "google-chrome-beta" },
            { "google/chrome-beta/google-chrome-beta" } },
        { "chrome-dev", "Google Chrome Dev", "google", { "google-chrome-unstable" },
            { "google/chrome-unstable/google-chrome-unstable" } },
        { "firefox", "Firefox", "globe", { "firefox", "firefox-esr" }, { "firefox/firefox" },
            { "org.mozilla.firefox" }, "firefox" },
        { "firefox-dev", "Firefox Developer Edition", "globe",
            { "firefox-developer-edition", "firefox-devedition" },
            { "firefox-developer-edition/firefox", "firefox-dev/firefox" } },
        { "brave", "Brave", "globe", { "brave-browser", "brave" }, { "brave.com/brave/brave-browser" },
            { "com.brave.Browser" }, "brave" },
        { "brave-beta", "Brave Beta", "globe", { "brave-browser-beta" },
            { "brave.com/brave-beta/brave-browser-beta" } },
        { "brave-nightly", "Brave Nightly", "globe", { "brave-browser-nightly" },
            { "brave.com/brave-nightly/brave-browser-nightly" } },
        { "edge", "Microsoft Edge", "globe", { "microsoft-edge-stable", "microsoft-edge" },
            { "microsoft/msedge/microsoft-edge" }, { "com.microsoft.Edge" } },
        { "edge-beta", "Microsoft Edge Beta", "globe", { "microsoft-edge-beta" },
            { "microsoft/msedge-beta/microsoft-edge-beta" } },
        { "edge-dev", "Microsoft Edge Dev", "globe", { "microsoft-edge-dev" },
            { "microsoft/msedge-dev/microsoft-edge-dev" } },
        // Arc has no Linux build.
        { "arc", "Arc", "globe", {} },
        { "chromium", "Chromium", "globe", { "chromium", "chromium-browser" }, {},
            { "org.chromium.Chromium" }, "chromium" },
        { "vivaldi", "Vivaldi", "globe", { "vivaldi-stable", "vivaldi" }, { "vivaldi/vivaldi" },
            { "com.vivaldi.Vivaldi" }, "vivaldi" },
        { "vivaldi-snapshot", "Vivaldi Snapshot", "globe", { "vivaldi-snapshot" },
            { "vivaldi-snapshot/vivaldi-snapshot" } },
        { "opera", "Opera", "globe", { "opera" }, {}, { "com.opera.Opera" }, "opera" },
        // Zen is often a tarball unpacked into /opt/zen; Flathub renamed its app, and both ids are in use.
        { "zen", "Zen", "globe", { "zen", "zen-browser" }, { "zen/zen", "zen-browser/zen" },
            { "app.zen_browser.zen", "io.github.zen_browser.zen" } },
        { "librewolf", "LibreWolf", "globe", { "librewolf" }, { "librewolf/librewolf" },
            { "io.gitlab.librewolf-community" } },
        { "floorp", "Floorp", "globe", { "floorp" }, { "floorp/floorp" }, { "one.ablaze.floorp" } },
        { "waterfox", "Waterfox", "globe", { "waterfox" }, { "waterfox/waterfox" },
            { "net.waterfox.waterfox" } },
    };
    return browsers;
}

void add_once(std::vector<fs::path>& paths, fs::path path)
{
    path = path.lexically_normal();
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(std::move(path));
}

// The places a program of these names is looked for, in order: /usr/bin, the PATH folders, then
// /usr/local/bin; `opt` goes between the PATH folders and /usr/local/bin.
std::vector<fs::path> program_paths(BrowserSearchRoots const& roots, std::vector<char const*> const& names,
    std::vector<char const*> const& opt)
{
    std::vector<fs::path> paths;
    for (auto const* name : names)
        add_once(paths, roots.system / "usr/bin" / name);
    for (auto const& folder : roots.path) {
        for (auto const* name : names)
            add_once(paths, folder / name);
    }
    for (auto const* relative : opt)
        add_once(paths, roots.system / "opt" / relative);
    for (auto const* name : names)
        add_once(paths, roots.system / "usr/local/bin" / name);
    return paths;
}

std::vector<fs::path> flatpak_installations(BrowserSearchRoots const& roots)
{
    std::vector<fs::path> installations;
    if (roots.user_data)
        installations.push_back(*roots.user_data / "flatpak");
    installations.push_back(roots.system / "var/lib/flatpak");
    return installations;
}

} // namespace

std::string_view build_key(BrowserBuild build)
{
    switch (build) {
    case BrowserBuild::Flatpak:
        return "flatpak";
    case BrowserBuild::Snap:
        return "snap";
    case BrowserBuild::Native:
        break;
    }
    return "native";
}

std::string_view build_label(BrowserBuild build)
{
    switch (build) {
    case BrowserBuild::Flatpak:
        return "Flatpak";
    case BrowserBuild::Snap:
        return "Snap";
    case BrowserBuild::Native:
        break;
    }
    return "";
}

std::vector<fs::path> path_folders(std::string_view path_variable)
{
    std::vector<fs::path> folders;
    while (true) {
        auto const colon = path_variable.find(':');
        auto const entry = path_variable.substr(0, colon);
        // A relative entry (or an empty one, meaning the current folder) would make the result depend on
        // where the program was started.
        if (entry.starts_with('/'))
            add_once(folders, fs::path(entry));
        if (colon == std::string_view::npos)
            break;
        path_variable.remove_prefix(colon + 1);
    }
    return folders;
}

BrowserSearchRoots current_search_roots()
{
    auto const env = current_environment();
    char const* path = std::getenv("PATH");
    BrowserSearchRoots roots { "/", path_folders(path ? path : ""), std::nullopt, env.home };
    if (env.xdg_data_home)
        roots.user_data = env.xdg_data_home;
    else if (env.home)
        roots.user_data = *env.home / ".local/share";
    return roots;
}

BrowserTable browser_table_macos()
{
    auto app = [](std::string const& bundle, std::string const& program) {
        return fs::path("/Applications/" + bundle + ".app/Contents/MacOS/" + program);
    };
    return {
        { "chrome", "Google Chrome", "google", { app("Google Chrome", "Google Chrome") } },
        { "chrome-beta", "Google Chrome Beta", "google",
            { app("Google Chrome Beta", "Google Chrome Beta") } },
        { "chrome-dev", "Google Chrome Dev", "google", { app("Google Chrome Dev", "Google Chrome Dev") } },
        { "firefox", "Firefox", "globe", { app("Firefox", "firefox") } },
        { "firefox-dev", "Firefox Developer Edition", "globe",
            { app("Firefox Developer Edition", "firefox") } },
        { "brave", "Brave", "globe", { app("Brave Browser", "Brave Browser") } },
        { "brave-beta", "Brave Beta", "globe", { app("Brave Browser Beta", "Brave Browser Beta") } },
        { "brave-nightly", "Brave Nightly", "globe",
            { app("Brave Browser Nightly", "Brave Browser Nightly") } },
        { "edge", "Microsoft Edge", "globe", { app("Microsoft Edge", "Microsoft Edge") } },
        { "edge-beta", "Microsoft Edge Beta", "globe",
            { app("Microsoft Edge Beta", "Microsoft Edge Beta") } },
        { "edge-dev", "Microsoft Edge Dev", "globe", { app("Microsoft Edge Dev", "Microsoft Edge Dev") } },
        { "arc", "Arc", "globe", { app("Arc", "Arc") } },
        { "chromium", "Chromium", "globe", { app("Chromium", "Chromium") } },
        { "vivaldi", "Vivaldi", "globe", { app("Vivaldi", "Vivaldi") } },
        { "vivaldi-snapshot", "Vivaldi Snapshot", "globe", { app("Vivaldi Snapshot", "Vivaldi Snapshot") } },
        { "opera", "Opera", "globe", { app("Opera", "Opera") } },
        // Zen's bundle was called "Zen Browser" before it became "Zen".
        { "zen", "Zen", "globe", { app("Zen", "zen"), app("Zen Browser", "zen") } },
        { "librewolf", "LibreWolf", "globe", { app("LibreWolf", "librewolf") } },
        { "floorp", "Floorp", "globe", { app("Floorp", "floorp") } },
        { "waterfox", "Waterfox", "globe", { app("Waterfox", "waterfox") } },
    };
}

BrowserTable browser_table_linux(BrowserSearchRoots const& roots)
{
    auto const installations = flatpak_installations(roots);
    auto const flatpak_programs = program_paths(roots, { "flatpak" }, {});
    BrowserTable table;
    for (auto const& browser : linux_browsers()) {
        BrowserRow row { browser.key, browser.name, browser.icon,
            browser.programs.empty() ? std::vector<fs::path> {}
                                     : program_paths(roots, browser.programs, browser.opt) };
        for (auto const* id : browser.flatpaks) {
            FlatpakApp app { id, {}, std::nullopt };
            for (auto const& installation : installations)
                app.installed.push_back(installation / "app" / id / "current/active");
            if (roots.home)
                app.own_folder = *roots.home / ".var/app" / id;
            row.flatpaks.push_back(std::move(app));
        }
        if (!row.flatpaks.empty())
            row.flatpak_programs = flatpak_programs;
        if (browser.snap) {
            row.snap = SnapApp { browser.snap, roots.system / "snap/bin" / browser.snap, std::nullopt,
                roots.home };
            if (roots.home)
                row.snap->own_folder = *roots.home / "snap" / browser.snap;
        }
        table.push_back(std::move(row));
    }
    return table;
}

BrowserTable browser_table()
{
    return for_this_os([] { return browser_table_linux(current_search_roots()); }, browser_table_macos);
}

} // namespace pellora::platform
