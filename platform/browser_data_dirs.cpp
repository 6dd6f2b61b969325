#include "platform/browser_data_dirs.h"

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
    return { *root / "Firefox", *root / "Firefox Developer Edition", *root / "Zen/Profiles" };
}

FirefoxFamilyDirs firefox_family_dirs_linux(FolderEnvironment const& env)
{
    if (!env.home)
        return {};
    // The developer edition keeps its profiles in Firefox's own profiles.ini on Linux.
    return { *env.home / ".mozilla/firefox", std::nullopt, *env.home / ".zen" };
}

} // namespace pellora::platform
