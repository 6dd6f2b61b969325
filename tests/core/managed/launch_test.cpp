#include <chrono>
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/bridge/dispatcher.h"
#include "core/managed/launch_cooldowns.h"
#include "core/managed/launch_profile.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/spawn_browser.h"
#include "core/profile/metadata_file.h"
#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the test browser writes: its current folder, its parent's process id, then one argument per line.
constexpr char kRecordingBrowser[] = R"(#!/bin/sh
out="$PELLORA_TEST_LAUNCH_LOG"
{ pwd; echo "$PPID"; for a in "$@"; do printf '%s\n' "$a"; done; } > "$out.part"
mv "$out.part" "$out"
)";

std::vector<std::string> lines(std::string const& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        out.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Children of this process that have ended but were not reaped.
std::vector<int> zombie_children()
{
    std::vector<int> zombies;
    DIR* proc = opendir("/proc");
    while (auto* entry = readdir(proc)) {
        auto const stat = test::read_file(std::string("/proc/") + entry->d_name + "/stat");
        auto const close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && state == 'Z'
            && parent == getpid())
            zombies.push_back(std::atoi(entry->d_name));
    }
    closedir(proc);
    return zombies;
}

struct Launch : ::testing::Test {
    test::TempDir root;
    fs::path log = root / "launch.log";
    test::ScopedEnv env { "PELLORA_TEST_LAUNCH_LOG", log.string() };
    fs::path browser = root.write("bin/browser", kRecordingBrowser);
    platform::BrowserTable table = {
        { "chrome", "Google Chrome", "google", { browser } },
        { "firefox", "Firefox", "globe", { browser } },
        { "brave", "Brave", "globe", { browser } },
        { "opera", "Opera", "globe", { root / "bin/opera" } },
    };

    LaunchCooldowns cooldowns;

    void SetUp() override { chmod(browser.c_str(), 0755); }

    // The recording of the started browser: cwd, parent pid, arguments. Waits for the detached browser.
    std::vector<std::string> recorded()
    {
        for (int i = 0; i < 500 && !fs::exists(log); ++i)
            std::this_thread::sleep_for(10ms);
        auto out = lines(test::read_file(log));
        fs::remove(log);
        return out;
    }
};

TEST_F(Launch, EachFamilyGetsItsCommandLineAndPathsWithBlanksStayOneArgument)
{
    struct Case {
        char const* key;
        std::vector<std::string> (*arguments)(std::string const& path);
    };
    Case const cases[] = {
        { "firefox",
            [](std::string const& p) {
                return std::vector<std::string> { "-profile", p, "-no-remote" };
            } },
        { "brave",
            [](std::string const& p) {
                return std::vector<std::string> { "--user-data-dir=" + p, "--no-first-run",
                    "--no-default-browser-check" };
            } },
        { "unknown",
            [](std::string const& p) {
                return std::vector<std::string> { "--user-data-dir=" + p, "--no-first-run",
                    "--no-default-browser-check" };
            } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.key);
        auto const profile = root.mkdir(std::string("profiles/with blank ") + c.key + " 'q' $HOME").string();
        auto started = spawn_browser(table, cooldowns, profile, c.key);
        ASSERT_TRUE(started) << started.error();
        auto record = recorded();
        ASSERT_GE(record.size(), 2u);
        EXPECT_EQ(record[0], fs::current_path().string());
        EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.end()), c.arguments(profile));
    }
}

TEST_F(Launch, AProfileInsideAUserDataFolderIsOpenedThroughThatFolder)
{
    root.write("ud/Local State", "{}");
    root.write("ud/Profile 1/Preferences");
    // A library profile the browser has run on holds a Local State of its own.
    root.write("ud/whole/Local State", "{}");
    root.mkdir("library/p");
    auto const ud = (root / "ud").string();
    struct Case {
        char const* name;
        std::string path;
        char const* key;
        std::vector<std::string> arguments;
    };
    Case const cases[] = {
        { "profile of a user-data folder", ud + "/Profile 1", "chrome",
            { "--user-data-dir=" + ud, "--profile-directory=Profile 1", "--no-first-run",
                "--no-default-browser-check" } },
        { "user-data folder itself", ud + "/whole", "brave",
            { "--user-data-dir=" + ud + "/whole", "--no-first-run", "--no-default-browser-check" } },
        { "library profile", (root / "library/p").string(), "chrome",
            { "--user-data-dir=" + (root / "library/p").string(), "--no-first-run",
                "--no-default-browser-check" } },
        { "firefox keeps its form", ud + "/Profile 1", "firefox",
            { "-profile", ud + "/Profile 1", "-no-remote" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(browser_arguments(c.key, c.path), c.arguments);
    }
}

TEST_F(Launch, TheBrowsersStreamsAreTheCallersOrNothing)
{
    // The recording browser also notes where its standard streams lead.
    root.write("bin/browser", R"(#!/bin/sh
out="$PELLORA_TEST_LAUNCH_LOG"
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)
{ pwd; echo "$PPID"; echo "$streams"; } > "$out.part"
mv "$out.part" "$out"
)");
    ASSERT_TRUE(
        spawn_browser(table, cooldowns, root.mkdir("quiet").string(), "chrome", platform::Streams::Null));
    auto record = recorded();
    EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.end()),
        (std::vector<std::string> { "/dev/null", "/dev/null", "/dev/null" }));
    ASSERT_TRUE(spawn_browser(table, cooldowns, root.mkdir("loud").string(), "chrome"));
    record = recorded();
    ASSERT_EQ(record.size(), 5u);
    char own[256] = {};
    ASSERT_GT(readlink("/proc/self/fd/1", own, sizeof own - 1), 0);
    EXPECT_EQ(record[3], own);
}

TEST_F(Launch, TheBrowserIsDetachedAndLeavesNoZombie)
{
    auto const profile = root.mkdir("p").string();
    ASSERT_TRUE(spawn_browser(table, cooldowns, profile, "chrome"));
    auto record = recorded();
    ASSERT_GE(record.size(), 2u);
    // The browser is not our child, so its end is never ours to collect.
    EXPECT_NE(record[1], std::to_string(getpid()));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(zombie_children(), std::vector<int> {});
}

TEST_F(Launch, ASecondLaunchWithinTwoSecondsIsRefusedAndAFailedOneStillCounts)
{
    auto const profile = root.mkdir("p").string();
    ASSERT_TRUE(spawn_browser(table, cooldowns, profile, "chrome"));
    (void)recorded();
    EXPECT_EQ(spawn_browser(table, cooldowns, profile, "chrome").error(),
        "Please wait before launching this profile again");
    std::this_thread::sleep_for(2100ms);
    ASSERT_TRUE(spawn_browser(table, cooldowns, profile, "chrome"));
    (void)recorded();

    auto const other = root.mkdir("q").string();
    EXPECT_EQ(spawn_browser(table, cooldowns, other, "zen").error(), "Browser 'zen' not found on system");
    EXPECT_EQ(spawn_browser(table, cooldowns, other, "chrome").error(),
        "Please wait before launching this profile again");
}

TEST_F(Launch, FailuresToStartAreReportedWithTheSystemText)
{
    auto const missing = (root / "missing").string();
    EXPECT_EQ(spawn_browser(table, cooldowns, missing, "chrome").error(),
        "Profile path does not exist: " + missing);
    EXPECT_EQ(
        spawn_browser(table, cooldowns, root.mkdir("a").string(), "opera").error(), "Opera is not installed");

    root.write("bin/opera", "#!/bin/sh\n");
    chmod((root / "bin/opera").c_str(), 0644);
    EXPECT_EQ(spawn_browser(table, cooldowns, root.mkdir("b").string(), "opera").error(),
        "Failed to launch opera: Permission denied");
    root.write("bin/opera", "#!/no/such/interpreter\n");
    chmod((root / "bin/opera").c_str(), 0755);
    EXPECT_EQ(spawn_browser(table, cooldowns, root.mkdir("c").string(), "opera").error(),
        "Failed to launch opera: No such file or directory");
    EXPECT_EQ(zombie_children(), std::vector<int> {});
}

TEST(LaunchCooldowns, CountsWholeSecondsPerPathText)
{
    LaunchCooldowns cooldowns;
    auto const t0 = LaunchCooldowns::Clock::now();
    ASSERT_TRUE(cooldowns.check_and_stamp("/p", t0));
    EXPECT_EQ(cooldowns.check_and_stamp("/p", t0 + 1999ms).error(),
        "Please wait before launching this profile again");
    EXPECT_TRUE(cooldowns.check_and_stamp("/p/", t0 + 1999ms)) << "another text is another key";
    EXPECT_TRUE(cooldowns.check_and_stamp("/p", t0 + 2000ms));
    EXPECT_FALSE(cooldowns.check_and_stamp("/p", t0 + 3000ms)) << "the accepted launch renewed the pause";
}

TEST(LaunchCooldowns, ABrokenLockRefusesEveryLaterLaunch)
{
    LaunchCooldowns cooldowns;
    EXPECT_THROW((void)cooldowns.with_table([](auto&) { throw std::runtime_error("failed inside"); }),
        std::runtime_error);
    EXPECT_EQ(cooldowns.check_and_stamp("/p").error(),
        "Internal lock error: poisoned lock: another task failed inside");
}

// Launching through the bridge: by folder path and by library id.
struct LaunchCommands : Launch {
    fs::path home = root.mkdir("home");
    test::CoreApp app { test::folders_in(home), table };

    Result<json> call(std::string const& name, json const& args) { return app.call(name, args); }
};

TEST_F(LaunchCommands, LaunchSourceProfilePassesTheResolvedFolder)
{
    auto const real = root.mkdir("home/real");
    auto const link = root.symlink(real, "home/link");
    auto launched = call("launch_source_profile", { { "path", link.string() }, { "browser", "firefox" } });
    ASSERT_TRUE(launched) << launched.error();
    EXPECT_TRUE(launched->is_null());
    auto record = recorded();
    EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.end()),
        (std::vector<std::string> { "-profile", real.string(), "-no-remote" }));
    EXPECT_EQ(call("launch_source_profile", { { "path", "/" }, { "browser", "chrome" } }).error(),
        "Path must be within home directory or mounted volumes");
}

TEST_F(LaunchCommands, LaunchProfileStartsTheRecordedBrowserAndStampsLastOpened)
{
    auto const base = profiles_base_dir(app.folders());
    fs::create_directories(base / "bare");
    auto launched = call("launch_profile", { { "profileId", "bare" } });
    ASSERT_TRUE(launched) << launched.error();
    auto record = recorded();
    EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.end()),
        (std::vector<std::string> {
            "--user-data-dir=" + (base / "bare").string(), "--no-first-run", "--no-default-browser-check" }));
    auto metadata = get_profile_metadata((base / "bare").string()).value();
    ASSERT_TRUE(metadata.last_opened);
    EXPECT_EQ(metadata.launch_count, 1u);
    metadata.last_opened.reset();
    metadata.launch_count.reset();
    EXPECT_EQ(metadata, ProfileMetadata {}) << "nothing but the start is written";

    fs::create_directories(base / "fox");
    ASSERT_TRUE(save_profile_metadata((base / "fox").string(), { .browser = "firefox", .launch_count = 4 }));
    ASSERT_TRUE(call("launch_profile", { { "profileId", "fox" } }));
    EXPECT_EQ(recorded().at(2), "-profile");
    auto fox = get_profile_metadata((base / "fox").string()).value();
    EXPECT_EQ(fox.launch_count, 5u);
    EXPECT_TRUE(fox.last_opened);
}

TEST_F(LaunchCommands, TheRecordsStartPageAndProxyGoOnTheCommandLineAndTheStartIsCounted)
{
    std::string const url = "https://example.com/start";
    struct Case {
        char const* name;
        char const* browser;
        ProfileMetadata record;
        std::vector<std::string> (*arguments)(std::string const& path, std::string const& url);
    };
    Case const cases[] = {
        { "chrome: proxy options, then the address", "chrome",
            { .launch_url = url,
                .launch_count = 4,
                .proxy = "proxy.example:3128",
                .proxy_username = "me",
                .proxy_password = "secret",
                .proxy_bypass_rules = std::vector<std::string> { "localhost", "*.lan" } },
            [](std::string const& p, std::string const& u) {
                return std::vector<std::string> { "--user-data-dir=" + p, "--no-first-run",
                    "--no-default-browser-check", "--proxy-server=proxy.example:3128",
                    "--proxy-bypass-list=localhost;*.lan", u };
            } },
        { "firefox: the proxy goes to user.js", "firefox", { .launch_url = url, .proxy = "socks5://h:1080" },
            [](std::string const& p, std::string const& u) {
                return std::vector<std::string> { "-profile", p, "-no-remote", u };
            } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const folder = root.mkdir(std::string("home/") + c.browser).string();
        ASSERT_TRUE(save_profile_metadata(folder, c.record));
        auto launched = call("launch_source_profile", { { "path", folder }, { "browser", c.browser } });
        ASSERT_TRUE(launched) << launched.error();
        auto record = recorded();
        EXPECT_EQ(std::vector<std::string>(record.begin() + 2, record.end()), c.arguments(folder, url));
        for (auto const& argument : record)
            EXPECT_EQ(argument.find("secret"), std::string::npos) << argument;
        auto const after = get_profile_metadata(folder).value();
        EXPECT_EQ(after.launch_count, c.record.launch_count.value_or(0) + 1);
        EXPECT_TRUE(after.last_opened);
    }
    EXPECT_NE(
        test::read_file(root / "home/firefox/user.js").find("user_pref(\"network.proxy.socks_port\", 1080);"),
        std::string::npos);

    // A browser's own folder gets no metadata file from a start.
    auto const discovered = root.mkdir("home/discovered").string();
    ASSERT_TRUE(call("launch_source_profile", { { "path", discovered }, { "browser", "chrome" } }));
    EXPECT_EQ(recorded().size(), 5u);
    EXPECT_FALSE(fs::exists(fs::path(discovered) / ".profile-meta.json"));
}

TEST_F(LaunchCommands, ARecordThatCannotGoOnACommandLineStartsNothing)
{
    struct Case {
        ProfileMetadata record;
        char const* error;
    };
    Case const cases[] = {
        { { .launch_url = "javascript:alert(1)" },
            "Only http and https addresses can be opened: javascript:alert(1)" },
        { { .launch_url = "--remote-debugging-port=9222" },
            "Only http and https addresses can be opened: --remote-debugging-port=9222" },
        { { .proxy = "me:secret@proxy:80" }, kProxyCredentialsRefused.data() },
        { { .proxy = "proxy:80", .proxy_bypass_rules = std::vector<std::string> { "a --x" } },
            "Invalid proxy bypass rule: a --x" },
    };
    int n = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.error);
        auto const folder = root.mkdir("home/refused" + std::to_string(n++)).string();
        ASSERT_TRUE(save_profile_metadata(folder, c.record));
        EXPECT_EQ(
            call("launch_source_profile", { { "path", folder }, { "browser", "chrome" } }).error(), c.error);
        EXPECT_EQ(get_profile_metadata(folder).value(), c.record) << "nothing is counted";
        // Refused before the cooldown: the mended record starts at once.
        ASSERT_TRUE(save_profile_metadata(folder, {}));
        ASSERT_TRUE(call("launch_source_profile", { { "path", folder }, { "browser", "chrome" } }));
        (void)recorded();
    }
}

TEST_F(LaunchCommands, LaunchSettingsAreCheckedAndSavedBesideTheRestOfTheRecord)
{
    auto const folder = root.mkdir("home/settings").string();
    ASSERT_TRUE(save_profile_metadata(folder, { .emoji = "🦊", .proxy_username = "me" }));
    auto const save = [&](json const& url, json const& proxy, json const& rules) {
        return call("save_launch_settings",
            { { "profilePath", folder }, { "launchUrl", url }, { "proxy", proxy },
                { "proxyBypassRules", rules } });
    };
    ASSERT_TRUE(save(" https://example.com ", "proxy:8080", { "localhost", " " }));
    EXPECT_EQ(get_profile_metadata(folder).value(),
        (ProfileMetadata { .emoji = "🦊",
            .launch_url = "https://example.com",
            .proxy = "proxy:8080",
            .proxy_username = "me",
            .proxy_bypass_rules = std::vector<std::string> { "localhost" } }));

    EXPECT_EQ(save("file:///etc", nullptr, json::array()).error(),
        "Only http and https addresses can be opened: file:///etc");
    EXPECT_EQ(
        save(nullptr, "proxy", json::array()).error(), "Invalid proxy address: proxy (expected host:port)");
    EXPECT_EQ(get_profile_metadata(folder).value().proxy, "proxy:8080") << "a refused change writes nothing";

    ASSERT_TRUE(save("", "", { "localhost" }));
    EXPECT_EQ(
        get_profile_metadata(folder).value(), (ProfileMetadata { .emoji = "🦊", .proxy_username = "me" }));
}

TEST_F(LaunchCommands, AFirefoxProxyThatCannotBeClearedRefusesTheStart)
{
    auto const folder = root.mkdir("home/fox").string();
    ASSERT_TRUE(save_profile_metadata(folder, { .proxy = "h:81" }));
    ASSERT_TRUE(call("launch_source_profile", { { "path", folder }, { "browser", "firefox" } }));
    (void)recorded();
    // The user clears the proxy; Firefox's prefs.js cannot be cleaned of the copies it made.
    ASSERT_TRUE(save_profile_metadata(folder, {}));
    fs::create_directory(fs::path(folder) / "prefs.js");
    EXPECT_EQ(call("launch_source_profile", { { "path", folder }, { "browser", "firefox" } }).error(),
        "Failed to clear the proxy from prefs.js: not a regular file");
    EXPECT_FALSE(fs::exists(log)) << "no browser was started";
}

TEST_F(LaunchCommands, ARecordThatCannotBeWrittenAfterTheStartIsAWarningNotAFailedStart)
{
    // Folders whose records the user may read but not replace, as on a full disk the write fails
    // after the browser was started.
    auto const base = profiles_base_dir(app.folders());
    fs::create_directories(base / "locked");
    auto const discovered = root.mkdir("home/locked");
    for (auto const& folder : { base / "locked", discovered }) {
        ASSERT_TRUE(save_profile_metadata(folder.string(), { .launch_count = 2 }));
        chmod(folder.c_str(), 0555);
    }
    test::give_to_unprivileged(root.path().string());
    struct Case {
        char const* command;
        json arguments;
        fs::path folder;
    };
    Case const cases[] = {
        { "launch_source_profile", { { "path", discovered.string() }, { "browser", "chrome" } }, discovered },
        { "launch_profile", { { "profileId", "locked" } }, base / "locked" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.command);
        auto const answer = test::run_unprivileged([&] {
            auto reply = call(c.command, c.arguments);
            return reply ? reply->dump() : "failed: " + reply.error();
        });
        EXPECT_EQ(answer,
            json({ { "warning", "The start was not recorded: Failed to write metadata: Permission denied" } })
                .dump());
        // The browser runs; its record is as it was.
        EXPECT_EQ(recorded().size(), 5u);
        EXPECT_EQ(get_profile_metadata(c.folder.string()).value(), (ProfileMetadata { .launch_count = 2 }));
        chmod(c.folder.c_str(), 0755);
    }
}

TEST_F(LaunchCommands, LaunchProfileRefusesIdsOutsideTheLibrary)
{
    auto const base = profiles_base_dir(app.folders());
    test::TempDir outside;
    fs::create_symlink(outside.path(), base / "escape");
    EXPECT_EQ(call("launch_profile", { { "profileId", "../x" } }).error(), "Invalid profile ID");
    EXPECT_EQ(call("launch_profile", { { "profileId", "missing" } }).error(), "Profile not found: missing");
    EXPECT_EQ(call("launch_profile", { { "profileId", "" } }).error(), "Invalid profile path");
    EXPECT_EQ(call("launch_profile", { { "profileId", "." } }).error(), "Invalid profile path");
    EXPECT_EQ(call("launch_profile", { { "profileId", "escape" } }).error(), "Invalid profile path");
    EXPECT_FALSE(fs::exists(log));
}

} // namespace
} // namespace pellora
