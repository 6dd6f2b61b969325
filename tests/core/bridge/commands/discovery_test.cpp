#include "core/bridge/commands/discovery.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "core/bridge/dispatcher.h"
#include "core/discovery/profile_source_store.h"
#include "core/discovery/source_profiles.h"
#include "core/managed/installed_browsers.h"
#include "platform/browser_table.h"
#include "platform/volumes.h"
#include "tests/core/discovery/fake_browser_home.h"
#include "tests/support/core_app.h"

namespace pellora::discovery_test {

namespace fs = std::filesystem;

struct SourceCommands : ::testing::Test {
    test::TempDir home;
    test::CoreApp app { home.path() };
    AppState& state = app.context().state;

    Result<json> call(std::string_view command, json arguments = json::object())
    {
        return app.call(command, arguments);
    }
};

TEST_F(SourceCommands, ConcurrentChangesAndDiscoveriesLoseNothing)
{
    constexpr int kPerThread = 25;
    for (int i = 0; i < 2 * kPerThread; ++i)
        home.write("src/" + std::to_string(i) + "/p/Preferences");
    std::vector<std::string> doomed;
    for (int i = 0; i < kPerThread; ++i) {
        doomed.push_back(home.mkdir("doomed/" + std::to_string(i)).string());
        ASSERT_TRUE(call("add_source", { { "path", doomed.back() } }));
    }

    std::atomic<bool> done = false;
    std::atomic<int> discoveries = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t * kPerThread; i < (t + 1) * kPerThread; ++i)
                EXPECT_TRUE(call("add_source", { { "path", (home / "src" / std::to_string(i)).string() } }));
        });
    }
    threads.emplace_back([&] {
        for (auto const& path : doomed)
            EXPECT_TRUE(call("remove_source", { { "path", path } }));
    });
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            while (!done) {
                auto found = call("list_all_source_profiles");
                ASSERT_TRUE(found) << found.error();
                ++discoveries;
            }
        });
    }
    for (int i = 0; i < 3; ++i)
        threads[i].join();
    done = true;
    for (std::size_t i = 3; i < threads.size(); ++i)
        threads[i].join();

    std::set<std::string> expected;
    for (int i = 0; i < 2 * kPerThread; ++i)
        expected.insert((home / "src" / std::to_string(i)).string());
    auto listed = call("list_sources").value().get<std::vector<std::string>>();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(ProfileSourceStore::load(profile_sources_file(app.folders().data)).sources, listed)
        << "the file holds the last list";
    EXPECT_GT(discoveries.load(), 0);
    EXPECT_EQ(call("list_all_source_profiles").value().size(), expected.size());
}

TEST_F(SourceCommands, ABrokenLockFailsEveryStoreCommand)
{
    EXPECT_THROW((void)state.sources.with([](ProfileSourceStore&) { throw std::runtime_error("boom"); }),
        std::runtime_error);
    auto const folder = home.mkdir("src").string();
    for (auto const& [command, arguments] : std::vector<std::pair<std::string, json>> {
             { "list_sources", json::object() },
             { "add_source", { { "path", folder } } },
             { "remove_source", { { "path", folder } } },
             { "list_all_source_profiles", json::object() },
         }) {
        SCOPED_TRACE(command);
        auto reply = call(command, arguments);
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error(), "poisoned lock: another task failed inside");
    }
}

TEST(SourceCommandsAtStart, ADamagedSourcesFileIsToldOnceWithWhereItsCopyIs)
{
    test::TempDir home;
    home.write(".local/share/pellora/profile_sources.json", R"({"sources": ["/home/ann/a",]})");
    test::CoreApp app(home.path());
    auto const notice = app.call("take_sources_notice");
    ASSERT_TRUE(notice) << notice.error();
    auto const file = (home / ".local/share/pellora/profile_sources.json").string();
    ASSERT_TRUE((*notice)["copy"].is_string());
    auto const copy = (*notice)["copy"].get<std::string>();
    EXPECT_TRUE(copy.starts_with(file + ".damaged-")) << copy;
    EXPECT_EQ(test::read_file(copy), R"({"sources": ["/home/ann/a",]})");
    EXPECT_EQ((*notice)["file"], file);
    EXPECT_EQ((*notice)["message"],
        "The list of source folders in " + file
            + " is damaged (it is not a JSON list of folders as Pellora writes it), so it starts empty. A "
              "copy "
              "of it was kept as "
            + copy + ".");
    EXPECT_EQ(*app.call("take_sources_notice"), json(nullptr));
    EXPECT_EQ(*app.call("list_sources"), json::array());
}

TEST(SourceCommandsEndToEnd, ListsBrowsersThenSourcesInOrder)
{
    test::TempDir home;
    // The browsers and volumes of this machine, as the window has them.
    test::CoreApp app { test::folders_in(home.path()), platform::browser_table(), platform::volume_roots() };
    auto invoke_json = [&](std::string const& command, json const& arguments = json::object()) {
        auto result = app.call(command, arguments);
        EXPECT_TRUE(result) << (result ? std::string() : result.error());
        return result ? *result : json();
    };
    auto const h = home.path().string();
    home.write(".config/google-chrome/Default/Preferences");
    home.write(".config/BraveSoftware/Brave-Browser/Profile 2/Web Data");
    home.mkdir(".mozilla/firefox/a.default-release");
    home.write(".mozilla/firefox/profiles.ini",
        "[General]\r\n[Profile0]\r\nName=default-release\r\nPath=a.default-release\r\n");
    home.mkdir(".zen/z.Default");
    home.write(".zen/profiles.ini", "[Profile0]\nName=Default\nPath=z.Default\n");
    home.write("sources/chrome_profiles/work/Preferences");
    home.write("sources/gone/x/Preferences");
    home.write("sources/managed/m/.profile-meta.json", R"({"browser": "brave"})");
    home.write("sources/managed/m/.profile-name", "Managed\n");

    auto const chrome_source = h + "/sources/chrome_profiles";
    EXPECT_EQ(invoke_json("add_source", json { { "path", chrome_source } }), json::array({ chrome_source }));
    EXPECT_EQ(invoke_json("add_source", json { { "path", h + "/sources/gone/" } }).size(), 2u);
    auto const all = invoke_json("add_source", json { { "path", h + "/sources/managed" } });
    EXPECT_EQ(all, json::array({ chrome_source, h + "/sources/gone", h + "/sources/managed" }));
    fs::remove_all(home / "sources/gone");

    auto const found = invoke_json("list_all_source_profiles");
    std::vector<std::string> names, sources;
    for (auto const& profile : found) {
        names.push_back(profile.at("name").get<std::string>());
        sources.push_back(profile.at("source").get<std::string>());
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { "Chrome - Default", "Brave - Profile 2", "Firefox - default-release",
            "Zen - Default", "work", "Managed" }));
    EXPECT_EQ(sources,
        (std::vector<std::string> { "Chrome (Default)", "Brave (Default)", "Firefox (Default)",
            "Zen (Default)", chrome_source, h + "/sources/managed" }));
    // The folder's name points at Chrome: it is Chrome's whether or not Chrome is installed, and the row
    // says whether it can be started.
    bool const has_chrome = get_browser_binary(platform::browser_table(), "chrome").has_value();
    EXPECT_EQ(found[4].at("browser"), "chrome");
    EXPECT_EQ(found[4].at("browser_installed"), has_chrome);
    EXPECT_EQ(found[5].at("browser"), "brave");
    EXPECT_EQ(found[0].dump(),
        json({ { "browser", "chrome" }, { "name", "Chrome - Default" },
                 { "path", h + "/.config/google-chrome/Default" },
                 { "description", "Chrome profile at " + h + "/.config/google-chrome/Default" },
                 { "source", "Chrome (Default)" }, { "is_running", false },
                 { "browser_installed", has_chrome }, { "build", "native" }, { "start_problem", nullptr } })
            .dump());

    EXPECT_EQ(invoke_json("remove_source", json { { "path", h + "/sources/gone" } }),
        json::array({ chrome_source, h + "/sources/managed" }));
    EXPECT_EQ(invoke_json("list_sources"), json::array({ chrome_source, h + "/sources/managed" }));

    auto const scanned = invoke_json("scan_custom_path", json { { "path", h + "/sources/managed" } });
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0].at("source"), h + "/sources/managed");

    auto const outside = app.call("scan_custom_path", { { "path", "/tmp" } });
    EXPECT_EQ(outside.error(), "Path must be within home directory or mounted volumes");

    auto const messages = invoke_json("delete_source_profiles",
        json { { "paths", { h + "/sources/chrome_profiles/work", h + "/nope", "/tmp" } } });
    EXPECT_EQ(messages,
        json::array(
            { "Path does not exist: " + h + "/nope", "Refused to delete (outside safe dirs): /tmp" }));
    EXPECT_FALSE(fs::exists(home / "sources/chrome_profiles/work"));
}

} // namespace pellora::discovery_test
