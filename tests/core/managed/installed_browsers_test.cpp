#include "core/managed/installed_browsers.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

struct InstalledBrowsers : ::testing::Test {
    test::TempDir root;
    platform::BrowserTable table()
    {
        return {
            { "chrome", "Google Chrome", "google", { root / "chrome" } },
            { "firefox", "Firefox", "globe", { root / "firefox", root / "firefox-esr" } },
            { "arc", "Arc", "globe", {} },
            { "opera", "Opera", "globe", { root / "opera" } },
        };
    }
};

TEST_F(InstalledBrowsers, NoneInstalledGivesAnEmptyList)
{
    EXPECT_TRUE(list_installed_browsers_impl(table()).empty());
}

TEST_F(InstalledBrowsers, ListsTheInstalledOnesInTableOrderWithTheirFirstExistingPath)
{
    root.write("opera", "#!/bin/sh\n");
    root.write("firefox-esr", "#!/bin/sh\n");
    auto found = list_installed_browsers_impl(table());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0],
        (InstalledBrowser { "firefox", "Firefox", "pi pi-globe", (root / "firefox-esr").string() }));
    EXPECT_EQ(found[1].id, "opera");
    EXPECT_EQ(nlohmann::ordered_json(found[0]).dump(),
        R"({"id":"firefox","name":"Firefox","icon":"pi pi-globe","binary_path":")"
            + (root / "firefox-esr").string() + R"(","build":"native"})");
}

TEST_F(InstalledBrowsers, KeysMatchExactlyAndAFolderCountsAsInstalled)
{
    root.mkdir("chrome");
    EXPECT_EQ(get_browser_binary(table(), "chrome"), (root / "chrome").string());
    EXPECT_EQ(list_installed_browsers_impl(table())[0].icon, "pi pi-google");
    for (auto key : { "Chrome", " chrome", "chrome ", "zen", "" })
        EXPECT_FALSE(get_browser_binary(table(), key)) << key;
}

TEST_F(InstalledBrowsers, ALinkCountsOnlyWhenItsTargetExists)
{
    root.symlink(root / "missing", "opera");
    EXPECT_FALSE(get_browser_binary(table(), "opera"));
    root.write("missing");
    EXPECT_TRUE(get_browser_binary(table(), "opera"));
}

} // namespace
} // namespace pellora
