/*
 * Checks the macOS and Linux tables of known browsers, which share their keys and order and differ
 * in the executables they look for. The tests reach rows by index, such as 1 for firefox, 4 for
 * arc and 7 for opera, so a change of order in the tables has to be followed here.
 */
#include "platform/browser_table.h"

#include <gtest/gtest.h>

namespace pellora::platform {
namespace {

TEST(BrowserTable, BothPlatformsListTheEightKeysInOrder)
{
    std::vector<std::string> const keys
        = { "chrome", "firefox", "brave", "edge", "arc", "chromium", "vivaldi", "opera" };
    for (auto const& table : { browser_table_macos(), browser_table_linux() }) {
        std::vector<std::string> found;
        for (auto const& row : table)
            found.push_back(row.key);
        EXPECT_EQ(found, keys);
        EXPECT_EQ(table[0].name, "Google Chrome");
        EXPECT_EQ(table[0].icon_suffix, "google");
        // Starts at 1 because row 0, chrome, is the one row with an icon of its own.
        for (std::size_t i = 1; i < table.size(); ++i)
            EXPECT_EQ(table[i].icon_suffix, "globe") << table[i].key;
    }
}

TEST(BrowserTable, MacosLooksAtOnePathUnderApplications)
{
    auto const table = browser_table_macos();
    std::vector<std::string> names;
    for (auto const& row : table) {
        // Stops the test on an empty list, since executables[0] is read further down.
        ASSERT_EQ(row.executables.size(), 1u) << row.key;
        names.push_back(row.name);
    }
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "Google Chrome", "Firefox", "Brave", "Microsoft Edge", "Arc", "Chromium", "Vivaldi", "Opera" }));
    EXPECT_EQ(table[0].executables[0], "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome");
    EXPECT_EQ(table[2].executables[0], "/Applications/Brave Browser.app/Contents/MacOS/Brave Browser");
    EXPECT_EQ(table[7].executables[0], "/Applications/Opera.app/Contents/MacOS/Opera");
}

TEST(BrowserTable, LinuxLooksAtTheUsualExecutablesInOrder)
{
    auto const table = browser_table_linux();
    EXPECT_EQ(table[1].executables,
        (std::vector<std::filesystem::path> { "/usr/bin/firefox", "/usr/bin/firefox-esr" }));
    // The row stays in the table with nothing to look for, which keeps the later indices equal to
    // those of macOS.
    EXPECT_TRUE(table[4].executables.empty()); // no Arc on Linux
    EXPECT_EQ(table[5].executables,
        (std::vector<std::filesystem::path> { "/usr/bin/chromium", "/usr/bin/chromium-browser" }));
}

TEST(BrowserTable, TheBuildPicksItsPlatformsTable) { EXPECT_EQ(browser_table(), browser_table_linux()); }

} // namespace
} // namespace pellora::platform
