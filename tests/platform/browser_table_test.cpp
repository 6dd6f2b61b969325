// Both systems' browser tables, checked by what must hold of any table rather than row by row, so a row
// added or changed on one system only is caught.
#include "platform/browser_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "core/discovery/native_browser.h"
#include "core/managed/spawn_browser.h"
#include "platform/browser_data_dirs.h"
#include "platform/current_os.h"

namespace pellora::platform {
namespace {

namespace fs = std::filesystem;

struct SystemTables {
    char const* name;
    BrowserTable browsers;
    std::vector<ChromeDataDir> data_dirs;
    std::vector<ChromeExecutable> executables;
};

std::vector<SystemTables> systems()
{
    FolderEnvironment const env { "/home/ann", std::nullopt, std::nullopt, std::nullopt };
    return { { "linux", browser_table_linux(), chrome_data_dirs_linux(env), chrome_executables_linux() },
        { "macos", browser_table_macos(), chrome_data_dirs_macos(env), chrome_executables_macos() } };
}

std::vector<std::string> keys_of(BrowserTable const& table)
{
    std::vector<std::string> keys;
    for (auto const& row : table)
        keys.push_back(row.key);
    return keys;
}

TEST(BrowserTable, BothSystemsListTheSameBrowsersOnceEachByTheirFamilysKey)
{
    auto const all = systems();
    auto const& reference = all.front().browsers;
    for (auto const& system : all) {
        SCOPED_TRACE(system.name);
        auto const keys = keys_of(system.browsers);
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size())
            << "a key listed twice";
        EXPECT_EQ(keys, keys_of(reference)) << "the systems list other browsers, or in another order";
        for (std::size_t i = 0; i < system.browsers.size(); ++i) {
            auto const& row = system.browsers[i];
            SCOPED_TRACE(row.key);
            auto const family = native_browser_from_json_value(row.key);
            ASSERT_TRUE(family) << "a key that names no browser family";
            EXPECT_NE(*family, NativeBrowser::Unknown);
            EXPECT_FALSE(row.name.empty());
            EXPECT_FALSE(row.icon_suffix.empty());
            // The window shows a browser the same way on every system.
            EXPECT_EQ(row.name, reference[i].name);
            EXPECT_EQ(row.icon_suffix, reference[i].icon_suffix);
        }
    }
}

TEST(BrowserTable, EveryBrowserIsStartedWithItsFamilysArguments)
{
    for (auto const& system : systems()) {
        SCOPED_TRACE(system.name);
        for (auto const& row : system.browsers) {
            SCOPED_TRACE(row.key);
            auto const family = native_browser_from_json_value(row.key);
            ASSERT_TRUE(family);
            EXPECT_EQ(launch_family(system.browsers, row.key), row.key) << "started as another browser";
            auto const arguments = browser_arguments(row.key, "/nowhere/profile");
            ASSERT_FALSE(arguments.empty());
            if (is_chrome_style(*family))
                EXPECT_EQ(arguments.front(), "--user-data-dir=/nowhere/profile");
            else
                EXPECT_EQ(arguments.front(), "-profile");
        }
    }
}

TEST(BrowserTable, EveryExecutableIsAnAbsolutePathWhereItsSystemInstallsPrograms)
{
    for (auto const& system : systems()) {
        SCOPED_TRACE(system.name);
        bool const macos = std::string_view(system.name) == "macos";
        for (auto const& row : system.browsers) {
            SCOPED_TRACE(row.key);
            // Every browser can be started on macOS; on Linux Arc has no build.
            if (macos || row.key != "arc")
                EXPECT_FALSE(row.executables.empty());
            for (auto const& executable : row.executables) {
                EXPECT_TRUE(executable.is_absolute()) << executable;
                EXPECT_EQ(executable, executable.lexically_normal()) << executable;
                auto const text = executable.string();
                if (macos) {
                    EXPECT_TRUE(text.starts_with("/Applications/")
                        && text.find(".app/Contents/MacOS/") != std::string::npos)
                        << text;
                } else {
                    EXPECT_TRUE(text.starts_with("/usr/bin/")) << text;
                }
            }
        }
    }
}

TEST(BrowserTable, TheDataFoldersAndProgramNamesAreThoseOfItsChromeStyleBrowsers)
{
    for (auto const& system : systems()) {
        SCOPED_TRACE(system.name);
        std::set<std::string> launchable, with_data;
        for (auto const& row : system.browsers) {
            auto const family = native_browser_from_json_value(row.key);
            if (family && is_chrome_style(*family) && !row.executables.empty())
                launchable.insert(row.key);
        }
        for (auto const& dir : system.data_dirs) {
            EXPECT_TRUE(dir.folder.is_absolute()) << dir.folder;
            EXPECT_TRUE(with_data.insert(dir.family).second) << dir.family << " has two data folders";
        }
        // Every Chrome-style browser that can be started has its data folder, and no other family has one.
        EXPECT_EQ(with_data, launchable);
        for (auto const& program : system.executables) {
            EXPECT_TRUE(with_data.contains(program.family)) << program.family;
            EXPECT_FALSE(program.names.empty()) << program.family;
        }
    }
}

TEST(BrowserTable, TheBuildPicksItsSystemsTable)
{
    EXPECT_EQ(browser_table(), kCurrentOs == Os::MacOs ? browser_table_macos() : browser_table_linux());
}

} // namespace
} // namespace pellora::platform
