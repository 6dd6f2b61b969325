/*
 * Pins which browsers count as installed, which path stands for each and in what order they come
 * back, by putting files, folders and links into temporary folders and querying a browser table
 * over them. The first fixture uses a small hand-written table, so its tests isolate the lookup
 * rules: exact keys, table order and the first candidate path that exists. The second builds the
 * real Linux table over a pretend machine and checks its search order across packages, Flatpaks
 * and Snaps. The list functions report one install per browser, while browser_installs reports
 * each build that could start it, best first. GoogleTest makes a new fixture object per test, so
 * no files carry over between tests.
 */
#include "core/managed/installed_browsers.h"

#include <gtest/gtest.h>

#include "platform/browser_table.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

struct InstalledBrowsers : ::testing::Test {
    test::TempDir root;
    // Built anew on each call over the same root. The rows cover the shapes a lookup meets: one
    // candidate path, two candidates in order of preference, and none for "arc", which therefore
    // can't be found whatever is on disk.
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
    // The temporary folder holds nothing yet, so no candidate path exists; the answer is an empty
    // list.
    EXPECT_TRUE(list_installed_browsers_impl(table()).empty());
}

TEST_F(InstalledBrowsers, ListsTheInstalledOnesInTableOrderWithTheirFirstExistingPath)
{
    // Opera is written first although its row comes last, so a result in creation order would fail
    // the checks below.
    root.write("opera", "#!/bin/sh\n");
    // Of Firefox's two candidates just the second exists, so the search has to go on past a
    // missing "firefox".
    root.write("firefox-esr", "#!/bin/sh\n");
    auto found = list_installed_browsers_impl(table());
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(found.size(), 2u);
    // The table's icon "globe" comes out as the class string "pi pi-globe". The build isn't given
    // here and keeps its default, which the JSON below shows as "native".
    EXPECT_EQ(found[0],
        (InstalledBrowser { "firefox", "Firefox", "pi pi-globe", (root / "firefox-esr").string() }));
    EXPECT_EQ(found[1].id, "opera");
    // ordered_json keeps keys in insertion order, so comparing the dumped text fixes the order of
    // the keys as well as their names. The path is spliced in unescaped, which matches as long as
    // it holds no character JSON escapes.
    EXPECT_EQ(nlohmann::ordered_json(found[0]).dump(),
        R"({"id":"firefox","name":"Firefox","icon":"pi pi-globe","binary_path":")"
            + (root / "firefox-esr").string() + R"(","build":"native"})");
}

TEST_F(InstalledBrowsers, KeysMatchExactlyAndAFolderCountsAsInstalled)
{
    root.mkdir("chrome");
    EXPECT_EQ(get_browser_binary(table(), "chrome"), (root / "chrome").string());
    EXPECT_EQ(list_installed_browsers_impl(table())[0].icon, "pi pi-google");
    // Chrome is installed at this point, so the first three keys fail on letter case or a stray
    // space alone. An unknown key and an empty one give no value either.
    for (auto key : { "Chrome", " chrome", "chrome ", "zen", "" })
        EXPECT_FALSE(get_browser_binary(table(), key)) << key;
}

TEST_F(InstalledBrowsers, ALinkCountsOnlyWhenItsTargetExists)
{
    // The link itself exists but leads nowhere, so the lookup must judge the target, not the link.
    root.symlink(root / "missing", "opera");
    EXPECT_FALSE(get_browser_binary(table(), "opera"));
    // Creating the target makes the same, unchanged link count.
    root.write("missing");
    EXPECT_TRUE(get_browser_binary(table(), "opera"));
}

// The Linux table over a machine of the test's own: its root (/usr/bin, /opt, /usr/local/bin,
// /var/lib/flatpak, /snap/bin), two PATH folders and a home with the user's Flatpak installation.
struct BrowserSearch : ::testing::Test {
    test::TempDir root;
    // In order: the system root, the PATH folders, the user's data folder and the home. These are
    // computed from root, so root must stay declared before them.
    platform::BrowserSearchRoots roots { root / "sys", { root / "p1", root / "p2" },
        root / "home/.local/share", root / "home" };

    // Marks a Flatpak app installed in the user's ("user") or the system's installation.
    std::string flatpak_app(std::string const& installation, std::string const& id)
    {
        // Any value other than "user" means the system's installation.
        auto const base
            = installation == "user" ? std::string("home/.local/share/flatpak") : "sys/var/lib/flatpak";
        return root.mkdir(base + "/app/" + id + "/current/active").string();
    }
};

TEST_F(BrowserSearch, EachBrowserIsFoundWhereItsPackageFlatpakOrSnapPutsItInTheSearchOrder)
{
    using platform::BrowserBuild;
    // What one listed browser is compared by. The path is relative because the temporary folder's
    // own name differs from run to run.
    struct Found {
        std::string key;
        BrowserBuild build;
        std::string where; // below the test's root
    };
    struct Case {
        char const* name;
        std::vector<std::string> programs; // files made executable-looking, below the root
        std::vector<std::pair<std::string, std::string>> flatpaks; // installation, app id
        // Compared by position, so entries must follow the table's order.
        std::vector<Found> found;
    };
    // Where several candidates exist, the expected entry is the one that wins. With both
    // p1/google-chrome and /usr/bin/google-chrome-stable present, /usr/bin is searched first and
    // Chrome is listed once, with that path.
    Case const cases[] = {
        { "a vendor package's program on PATH", { "p2/google-chrome" }, {},
            { { "chrome", BrowserBuild::Native, "p2/google-chrome" } } },
        { "/usr/bin before PATH", { "p1/google-chrome", "sys/usr/bin/google-chrome-stable" }, {},
            { { "chrome", BrowserBuild::Native, "sys/usr/bin/google-chrome-stable" } } },
        { "PATH in its order, before /opt",
            { "p2/brave", "p1/brave-browser", "sys/opt/brave.com/brave/brave-browser" }, {},
            { { "brave", BrowserBuild::Native, "p1/brave-browser" } } },
        { "a tarball in /opt", { "sys/opt/zen/zen" }, {},
            { { "zen", BrowserBuild::Native, "sys/opt/zen/zen" } } },
        { "/usr/local/bin last", { "sys/usr/local/bin/librewolf" }, {},
            { { "librewolf", BrowserBuild::Native, "sys/usr/local/bin/librewolf" } } },
        { "channels are browsers of their own",
            { "sys/opt/google/chrome-beta/google-chrome-beta", "p1/microsoft-edge-dev" }, {},
            { { "chrome-beta", BrowserBuild::Native, "sys/opt/google/chrome-beta/google-chrome-beta" },
                { "edge-dev", BrowserBuild::Native, "p1/microsoft-edge-dev" } } },
        { "a Flatpak of the user's", { "sys/usr/bin/flatpak" }, { { "user", "com.google.Chrome" } },
            { { "chrome", BrowserBuild::Flatpak,
                "home/.local/share/flatpak/app/com.google.Chrome/current/active" } } },
        { "a Flatpak of the system's, under Zen's older id", { "p2/flatpak" },
            { { "system", "io.github.zen_browser.zen" } },
            { { "zen", BrowserBuild::Flatpak,
                "sys/var/lib/flatpak/app/io.github.zen_browser.zen/current/active" } } },
        { "a Flatpak app without the flatpak program cannot be started", {},
            { { "user", "org.chromium.Chromium" } }, {} },
        { "a Snap", { "sys/snap/bin/chromium" }, {},
            { { "chromium", BrowserBuild::Snap, "sys/snap/bin/chromium" } } },
        { "the own package before the Flatpak before the Snap",
            { "sys/snap/bin/firefox", "sys/usr/bin/flatpak", "p1/firefox-esr" },
            { { "user", "org.mozilla.firefox" } },
            { { "firefox", BrowserBuild::Native, "p1/firefox-esr" } } },
        { "the Flatpak before the Snap", { "sys/snap/bin/firefox", "sys/usr/bin/flatpak" },
            { { "system", "org.mozilla.firefox" } },
            { { "firefox", BrowserBuild::Flatpak,
                "sys/var/lib/flatpak/app/org.mozilla.firefox/current/active" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A machine per case, since a browser left over from an earlier case would appear in the
        // next one's list. The fixture's own root isn't used here.
        test::TempDir machine;
        platform::BrowserSearchRoots const here { machine / "sys", { machine / "p1", machine / "p2" },
            machine / "home/.local/share", machine / "home" };
        for (auto const& program : c.programs)
            machine.write(program, "#!/bin/sh\n");
        for (auto const& [installation, id] : c.flatpaks)
            machine.mkdir(
                (installation == "user" ? std::string("home/.local/share/flatpak") : "sys/var/lib/flatpak")
                + "/app/" + id + "/current/active");
        std::vector<Found> found;
        // For a Flatpak the binary path is the app's installed folder, not the flatpak program
        // that runs it. Cutting off the machine's path turns it into a value such as
        // "p2/google-chrome".
        for (auto const& browser : list_installed_browsers_impl(platform::browser_table_linux(here)))
            found.push_back({ browser.id, browser.build,
                std::filesystem::path(browser.binary_path).lexically_relative(machine.path()).string() });
        // Also catches a browser listed twice when several of its builds are present, and keeps
        // the indexing below within bounds.
        ASSERT_EQ(found.size(), c.found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].key, c.found[i].key);
            EXPECT_EQ(found[i].build, c.found[i].build);
            EXPECT_EQ(found[i].where, c.found[i].where);
        }
    }
}

TEST_F(BrowserSearch, EveryBuildOfABrowserCanStartItInTheOrderTheyArePreferred)
{
    root.write("sys/usr/bin/firefox");
    root.write("sys/usr/bin/flatpak");
    flatpak_app("system", "org.mozilla.firefox");
    root.write("sys/snap/bin/firefox");
    // Unlike the list, which settles on one build, this returns the three installs, with the
    // preferred one first.
    auto const installs = browser_installs(platform::browser_table_linux(roots), "firefox");
    ASSERT_EQ(installs.size(), 3u);
    // The program to start and the installed path are the same file for a native build.
    EXPECT_EQ(installs[0],
        (BrowserInstall {
            platform::BrowserBuild::Native, root / "sys/usr/bin/firefox", root / "sys/usr/bin/firefox" }));
    // Here they differ: the flatpak program is started, and the app's folder proves it is
    // installed. The app id and the app's own data folder under the home follow.
    EXPECT_EQ(installs[1],
        (BrowserInstall { platform::BrowserBuild::Flatpak, root / "sys/usr/bin/flatpak",
            root / "sys/var/lib/flatpak/app/org.mozilla.firefox/current/active", "org.mozilla.firefox",
            root / "home/.var/app/org.mozilla.firefox" }));
    // The Snap also carries the home folder, which the other two leave unset; what a Snap may open
    // depends on where a folder lies in the home.
    EXPECT_EQ(installs[2],
        (BrowserInstall { platform::BrowserBuild::Snap, root / "sys/snap/bin/firefox",
            root / "sys/snap/bin/firefox", "firefox", root / "home/snap/firefox", root / "home" }));
    // A Flatpak's "current/active" is a link to the deployed commit; a link that leads nowhere is no app.
    root.symlink(root / "gone", "home/.local/share/flatpak/app/com.brave.Browser/current/active");
    // The flatpak program is still there from above, so the dangling link alone makes the list
    // empty.
    EXPECT_TRUE(browser_installs(platform::browser_table_linux(roots), "brave").empty());
}

} // namespace
} // namespace pellora
