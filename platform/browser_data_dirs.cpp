#include "platform/browser_data_dirs.h"

#include "platform/current_os.h"

namespace pellora::platform {

namespace {

struct Row {
    char const* family;
    char const* sub_path;
};

std::vector<ChromeDataDir> join_rows(
    std::optional<std::filesystem::path> const& root, std::vector<Row> const& rows)
{
    std::vector<ChromeDataDir> dirs;
    if (!root)
        return dirs;
    for (auto const& row : rows)
        dirs.push_back({ row.family, *root / row.sub_path });
    return dirs;
}

} // namespace

std::vector<ChromeDataDir> chrome_data_dirs_macos(FolderEnvironment const& env)
{
    return join_rows(browser_config_root_macos(env),
        {
            { "chrome", "Google/Chrome" },
            { "brave", "BraveSoftware/Brave-Browser" },
            { "edge", "Microsoft Edge" },
            { "chromium", "Chromium" },
            { "arc", "Arc/User Data" },
            { "vivaldi", "Vivaldi" },
            { "opera", "com.operasoftware.Opera" },
        });
}

std::vector<ChromeDataDir> chrome_data_dirs_linux(FolderEnvironment const& env)
{
    // Arc has no Linux build, so it has no folder here.
    return join_rows(browser_config_root_linux(env),
        {
            { "chrome", "google-chrome" },
            { "brave", "BraveSoftware/Brave-Browser" },
            { "edge", "microsoft-edge" },
            { "chromium", "chromium" },
            { "vivaldi", "vivaldi" },
            { "opera", "opera" },
        });
}

FirefoxFamilyDirs firefox_family_dirs_macos(FolderEnvironment const& env)
{
    auto root = browser_config_root_macos(env);
    if (!root)
        return {};
    return { { *root / "Firefox" }, { *root / "Firefox Developer Edition" }, { *root / "Zen/Profiles" } };
}

FirefoxFamilyDirs firefox_family_dirs_linux(FolderEnvironment const& env)
{
    // Firefox writes a new user's profiles below the XDG folder and keeps using ~/.mozilla/firefox for
    // users who already have it, so both are read. The developer edition keeps its profiles in Firefox's
    // own profiles.ini on Linux.
    FirefoxFamilyDirs dirs;
    if (auto config = browser_config_root_linux(env))
        dirs.firefox.push_back(*config / "mozilla/firefox");
    if (env.home) {
        dirs.firefox.push_back(*env.home / ".mozilla/firefox");
        dirs.zen.push_back(*env.home / ".zen");
    }
    return dirs;
}

std::vector<ChromeExecutable> chrome_executables_macos()
{
    return {
        { "chrome", { "Google Chrome" } },
        { "brave", { "Brave Browser" } },
        { "edge", { "Microsoft Edge" } },
        { "chromium", { "Chromium" } },
        { "arc", { "Arc" } },
        { "vivaldi", { "Vivaldi" } },
        { "opera", { "Opera" } },
    };
}

std::vector<ChromeExecutable> chrome_executables_linux()
{
    // The packages start their browsers through wrapper scripts; these are the programs that finally run.
    return {
        { "chrome", { "chrome", "google-chrome", "google-chrome-stable" } },
        { "brave", { "brave", "brave-browser" } },
        { "edge", { "msedge", "microsoft-edge", "microsoft-edge-stable" } },
        { "chromium", { "chromium", "chromium-browser" } },
        { "vivaldi", { "vivaldi-bin", "vivaldi", "vivaldi-stable" } },
        { "opera", { "opera" } },
    };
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
