#include "platform/browser_data_dirs.h"

#include "platform/current_os.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

// One family's data folders on Linux: below the config folder for its own package, below
// ~/.var/app/<id>/ for its Flatpak apps, below ~/snap/ for its Snap.
struct LinuxFolders {
    char const* family;
    std::vector<char const*> own; // below $XDG_CONFIG_HOME or ~/.config; "~/" ones below the home folder
    std::vector<std::pair<char const*, char const*>> flatpak = {}; // app id, folder below its ~/.var/app/<id>
    std::vector<char const*> snap = {}; // below ~/snap
};

template <class Dir>
std::vector<Dir> linux_dirs(FolderEnvironment const& env, std::vector<LinuxFolders> const& families)
{
    std::vector<Dir> dirs;
    auto const config = browser_config_root_linux(env);
    for (auto const& family : families) {
        for (std::string_view own : family.own) {
            if (own.starts_with("~/")) {
                if (env.home)
                    dirs.push_back({ family.family, *env.home / own.substr(2) });
            } else if (config) {
                dirs.push_back({ family.family, *config / own });
            }
        }
        if (!env.home)
            continue;
        for (auto const& [id, folder] : family.flatpak)
            dirs.push_back({ family.family, *env.home / ".var/app" / id / folder, BrowserBuild::Flatpak });
        for (auto const* folder : family.snap)
            dirs.push_back({ family.family, *env.home / "snap" / folder, BrowserBuild::Snap });
    }
    return dirs;
}

template <class Dir>
std::vector<Dir> below(
    std::optional<fs::path> const& root, std::vector<std::pair<char const*, char const*>> rows)
{
    std::vector<Dir> dirs;
    if (!root)
        return dirs;
    for (auto const& [family, sub_path] : rows)
        dirs.push_back({ family, *root / sub_path });
    return dirs;
}

} // namespace

std::vector<ChromeDataDir> chrome_data_dirs_macos(FolderEnvironment const& env)
{
    return below<ChromeDataDir>(browser_config_root_macos(env),
        {
            { "chrome", "Google/Chrome" },
            { "chrome-beta", "Google/Chrome Beta" },
            { "chrome-dev", "Google/Chrome Dev" },
            { "brave", "BraveSoftware/Brave-Browser" },
            { "brave-beta", "BraveSoftware/Brave-Browser-Beta" },
            { "brave-nightly", "BraveSoftware/Brave-Browser-Nightly" },
            { "edge", "Microsoft Edge" },
            { "edge-beta", "Microsoft Edge Beta" },
            { "edge-dev", "Microsoft Edge Dev" },
            { "chromium", "Chromium" },
            { "arc", "Arc/User Data" },
            { "vivaldi", "Vivaldi" },
            { "vivaldi-snapshot", "Vivaldi Snapshot" },
            { "opera", "com.operasoftware.Opera" },
        });
}

std::vector<ChromeDataDir> chrome_data_dirs_linux(FolderEnvironment const& env)
{
    // Arc has no Linux build, so it has no folder here. The Snaps of Brave, Vivaldi and Opera keep their
    // data below the Snap's own home (~/snap/<name>/current, a link to the revision that runs); the
    // Chromium Snap below its folder shared by all revisions.
    return linux_dirs<ChromeDataDir>(env,
        {
            { "chrome", { "google-chrome" }, { { "com.google.Chrome", "config/google-chrome" } } },
            { "chrome-beta", { "google-chrome-beta" } },
            { "chrome-dev", { "google-chrome-unstable" } },
            { "brave", { "BraveSoftware/Brave-Browser" },
                { { "com.brave.Browser", "config/BraveSoftware/Brave-Browser" } },
                { "brave/current/.config/BraveSoftware/Brave-Browser" } },
            { "brave-beta", { "BraveSoftware/Brave-Browser-Beta" } },
            { "brave-nightly", { "BraveSoftware/Brave-Browser-Nightly" } },
            { "edge", { "microsoft-edge" }, { { "com.microsoft.Edge", "config/microsoft-edge" } } },
            { "edge-beta", { "microsoft-edge-beta" } },
            { "edge-dev", { "microsoft-edge-dev" } },
            { "chromium", { "chromium" }, { { "org.chromium.Chromium", "config/chromium" } },
                { "chromium/common/chromium" } },
            { "vivaldi", { "vivaldi" }, { { "com.vivaldi.Vivaldi", "config/vivaldi" } },
                { "vivaldi/current/.config/vivaldi" } },
            { "vivaldi-snapshot", { "vivaldi-snapshot" } },
            { "opera", { "opera" }, { { "com.opera.Opera", "config/opera" } },
                { "opera/current/.config/opera" } },
        });
}

FirefoxFamilyDirs firefox_family_dirs_macos(FolderEnvironment const& env)
{
    // The developer edition lists its profile in Firefox's own profiles.ini.
    return below<FirefoxDataDir>(browser_config_root_macos(env),
        {
            { "firefox", "Firefox" },
            { "zen", "zen" },
            { "librewolf", "librewolf" },
            { "floorp", "Floorp" },
            { "waterfox", "Waterfox" },
        });
}

FirefoxFamilyDirs firefox_family_dirs_linux(FolderEnvironment const& env)
{
    // Firefox writes a new user's profiles below the XDG folder and keeps using ~/.mozilla/firefox for
    // users who already have it, so both are read; Zen (since 1.18) and LibreWolf do the same with their
    // own folders. The developer edition keeps its profiles in Firefox's own profiles.ini.
    return linux_dirs<FirefoxDataDir>(env,
        {
            { "firefox", { "mozilla/firefox", "~/.mozilla/firefox" },
                { { "org.mozilla.firefox", ".mozilla/firefox" },
                    { "org.mozilla.firefox", "config/mozilla/firefox" } },
                { "firefox/common/.mozilla/firefox" } },
            { "zen", { "zen", "~/.zen" },
                { { "app.zen_browser.zen", ".zen" }, { "app.zen_browser.zen", "config/zen" },
                    { "io.github.zen_browser.zen", ".zen" } } },
            { "librewolf", { "~/.librewolf", "librewolf/librewolf" },
                { { "io.gitlab.librewolf-community", ".librewolf" } } },
            { "floorp", { "~/.floorp" }, { { "one.ablaze.floorp", ".floorp" } } },
            { "waterfox", { "~/.waterfox" }, { { "net.waterfox.waterfox", ".waterfox" } } },
        });
}

std::vector<ChromeExecutable> chrome_executables_macos()
{
    return {
        { "chrome", { "Google Chrome" } },
        { "chrome-beta", { "Google Chrome Beta" } },
        { "chrome-dev", { "Google Chrome Dev" } },
        { "brave", { "Brave Browser" } },
        { "brave-beta", { "Brave Browser Beta" } },
        { "brave-nightly", { "Brave Browser Nightly" } },
        { "edge", { "Microsoft Edge" } },
        { "edge-beta", { "Microsoft Edge Beta" } },
        { "edge-dev", { "Microsoft Edge Dev" } },
        { "chromium", { "Chromium" } },
        { "arc", { "Arc" } },
        { "vivaldi", { "Vivaldi" } },
        { "vivaldi-snapshot", { "Vivaldi Snapshot" } },
        { "opera", { "Opera" } },
    };
}

std::vector<ChromeExecutable> chrome_executables_linux()
{
    // The packages start their browsers through wrapper scripts; these are the programs that finally run
    // (the Flatpak and Snap builds run the same programs inside their sandboxes).
    return {
        { "chrome", { "chrome", "google-chrome", "google-chrome-stable" } },
        { "chrome-beta", { "chrome", "google-chrome-beta" } },
        { "chrome-dev", { "chrome", "google-chrome-unstable" } },
        { "brave", { "brave", "brave-browser" } },
        { "brave-beta", { "brave", "brave-browser-beta" } },
        { "brave-nightly", { "brave", "brave-browser-nightly" } },
        { "edge", { "msedge", "microsoft-edge", "microsoft-edge-stable" } },
        { "edge-beta", { "msedge", "microsoft-edge-beta" } },
        { "edge-dev", { "msedge", "microsoft-edge-dev" } },
        { "chromium", { "chromium", "chromium-browser", "chrome" } },
        { "vivaldi", { "vivaldi-bin", "vivaldi", "vivaldi-stable" } },
        { "vivaldi-snapshot", { "vivaldi-bin", "vivaldi-snapshot" } },
        { "opera", { "opera" } },
    };
}

std::vector<std::string> firefox_executable_names()
{
    // The Debian and vendor builds, the developer edition, Zen and the forks, on both systems.
    return { "firefox", "firefox-esr", "firefox-bin", "firefox-devedition", "firefox-developer-edition",
        "zen", "zen-bin", "librewolf", "librewolf-bin", "floorp", "floorp-bin", "waterfox", "waterfox-bin" };
}

std::vector<ChromeDataDir> chrome_data_dirs(FolderEnvironment const& env)
{
    return for_this_os(chrome_data_dirs_linux, chrome_data_dirs_macos, env);
}

FirefoxFamilyDirs firefox_family_dirs(FolderEnvironment const& env)
{
    return for_this_os(firefox_family_dirs_linux, firefox_family_dirs_macos, env);
}

std::vector<ChromeExecutable> chrome_executables()
{
    return for_this_os(chrome_executables_linux, chrome_executables_macos);
}

} // namespace pellora::platform
