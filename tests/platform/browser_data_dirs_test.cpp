/*
 * Compares the browser folders computed for macOS and Linux with literal tables. The functions
 * take the home folder and the XDG setting from a FolderEnvironment argument, so one build can
 * check both platforms. Each test starts with a home folder alone, then adds xdg_config_home, and
 * also passes an empty environment.
 */
#include "platform/browser_data_dirs.h"

#include <gtest/gtest.h>

namespace pellora::platform {

TEST(ChromeDataDirs, EachPlatformsTableInOrder)
{
    FolderEnvironment env { "/home/ann", std::nullopt, std::nullopt, std::nullopt };
    std::string const support = "/home/ann/Library/Application Support/";
    std::vector<ChromeDataDir> const macos = {
        { "chrome", support + "Google/Chrome" },
        { "brave", support + "BraveSoftware/Brave-Browser" },
        { "edge", support + "Microsoft Edge" },
        { "chromium", support + "Chromium" },
        { "arc", support + "Arc/User Data" },
        { "vivaldi", support + "Vivaldi" },
        { "opera", support + "com.operasoftware.Opera" },
    };
    EXPECT_EQ(chrome_data_dirs_macos(env), macos);
    std::vector<ChromeDataDir> const linux_dirs = {
        { "chrome", "/home/ann/.config/google-chrome" },
        { "brave", "/home/ann/.config/BraveSoftware/Brave-Browser" },
        { "edge", "/home/ann/.config/microsoft-edge" },
        { "chromium", "/home/ann/.config/chromium" },
        { "vivaldi", "/home/ann/.config/vivaldi" },
        { "opera", "/home/ann/.config/opera" },
    };
    EXPECT_EQ(chrome_data_dirs_linux(env), linux_dirs);

    // Once set, /cfg takes the place of /home/ann/.config for Linux, while the macOS table must
    // stay exactly as it was.
    env.xdg_config_home = "/cfg";
    EXPECT_EQ(chrome_data_dirs_linux(env).front().folder, "/cfg/google-chrome");
    EXPECT_EQ(chrome_data_dirs_macos(env), macos);

    // With neither a home nor an XDG folder there is no base to build on, so the lists are empty
    // instead of holding relative paths.
    FolderEnvironment const nobody {};
    EXPECT_TRUE(chrome_data_dirs_macos(nobody).empty());
    EXPECT_TRUE(chrome_data_dirs_linux(nobody).empty());
}

TEST(FirefoxFamilyDirs, EachPlatformsFolders)
{
    FolderEnvironment env { "/home/ann", std::nullopt, std::nullopt, std::nullopt };
    FirefoxFamilyDirs const macos { { "/home/ann/Library/Application Support/Firefox" },
        { "/home/ann/Library/Application Support/Firefox Developer Edition" },
        { "/home/ann/Library/Application Support/Zen/Profiles" } };
    EXPECT_EQ(firefox_family_dirs_macos(env), macos);
    // The XDG folder first: it is where a new user's profiles are; then the older ~/.mozilla one.
    FirefoxFamilyDirs linux_dirs { { "/home/ann/.config/mozilla/firefox", "/home/ann/.mozilla/firefox" }, {},
        { "/home/ann/.zen" } };
    EXPECT_EQ(firefox_family_dirs_linux(env), linux_dirs);
    env.xdg_config_home = "/cfg";
    // Only the first firefox entry follows xdg_config_home; ~/.mozilla and ~/.zen stay under the
    // home folder.
    linux_dirs.firefox.front() = "/cfg/mozilla/firefox";
    EXPECT_EQ(firefox_family_dirs_linux(env), linux_dirs);
    EXPECT_EQ(firefox_family_dirs_linux({}), FirefoxFamilyDirs {});
    EXPECT_EQ(firefox_family_dirs_macos({}), FirefoxFamilyDirs {});
}

} // namespace pellora::platform
