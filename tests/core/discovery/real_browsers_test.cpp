// Profiles written by the machine's real browsers (Debian's chromium and firefox-esr), run as an ordinary
// user under a virtual display of the test's own: found once each under the names the browsers show,
// started on their own data, and seen running while the browsers run the ordinary way.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/discovery/source_profiles.h"
#include "core/managed/installed_browsers.h"
#include "core/profile/profile_locks.h"
#include "platform/browser_table.h"
#include "platform/process_table.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora::discovery_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kChromium[] = "/usr/bin/chromium";
constexpr char kFirefox[] = "/usr/bin/firefox-esr";
constexpr char kXvfb[] = "/usr/bin/Xvfb";
// Generous: the machine may be busy; every wait ends as soon as its condition holds.
constexpr auto kPatience = 90s;

// Starts a program as the ordinary user (when the tests run as root) in a process group of its own,
// with only the environment given, its output in `log`. Returns its pid.
pid_t start_as_user(std::vector<std::string> argv, std::vector<std::string> env, fs::path const& log)
{
    pid_t const pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    int const out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int const in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
        _exit(126);
    if (geteuid() == 0
        && (setgroups(0, nullptr) != 0 || setgid(test::kUnprivilegedUid) != 0
            || setuid(test::kUnprivilegedUid) != 0))
        _exit(126);
    std::vector<char*> args, vars;
    for (auto& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    for (auto& var : env)
        vars.push_back(var.data());
    vars.push_back(nullptr);
    execve(args[0], args.data(), vars.data());
    _exit(127);
}

// Waits until `done` holds; false when it did not within kPatience.
template <class Condition> bool wait_until(Condition&& done)
{
    auto const deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// Collects our own child if it has ended; true when it has.
bool ended(pid_t pid)
{
    int status = 0;
    auto const result = waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
}

// Asks the process to end with SIGTERM, as a user closing it would, and waits for it; a process that
// does not end in time is killed with its group. Returns whether it ended on SIGTERM.
bool terminate_and_wait(pid_t pid, bool own_child = true)
{
    kill(pid, SIGTERM);
    // A process that is not our child has ended once it is gone or a zombie waiting for its reaper.
    bool const done = wait_until([&] {
        return own_child ? ended(pid) : !platform::process_start_time(static_cast<std::uint32_t>(pid));
    });
    if (!done) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        if (own_child)
            waitpid(pid, nullptr, 0);
    }
    return done;
}

// A browser the test started and ends by its pid. Firefox may restart itself on a new profile, the new
// process carrying on with the profile; `holder` names the process that holds the profile's lock, so
// that one is ended too.
class Browser {
public:
    using Holder = std::function<std::optional<std::uint32_t>()>;

    Browser(
        std::vector<std::string> argv, std::vector<std::string> env, fs::path const& log, Holder holder = {})
        : m_pid(start_as_user(std::move(argv), std::move(env), log))
        , m_holder(std::move(holder))
    {
    }
    ~Browser() { stop(); }
    Browser(Browser const&) = delete;
    Browser& operator=(Browser const&) = delete;

    // Ends it (SIGTERM to its pid, then to the lock's holder) and waits; true when it ended that way.
    bool stop()
    {
        if (m_pid <= 0)
            return true;
        bool done = m_status >= 0 || terminate_and_wait(m_pid);
        m_pid = -1;
        for (int i = 0; i < 3 && m_holder; ++i) {
            auto const holder = m_holder();
            if (!holder)
                break;
            done = terminate_and_wait(static_cast<pid_t>(*holder), false) && done;
        }
        return done;
    }
    // Whether it has ended before being asked to; its status is kept for how_it_ended.
    bool ended_by_itself()
    {
        if (m_pid > 0 && m_status < 0 && waitpid(m_pid, &m_status, WNOHANG) != m_pid)
            m_status = -1;
        return m_status >= 0;
    }
    // "running", "exit status N" or "killed by signal N" (a browser killed from outside ends so).
    std::string how_it_ended()
    {
        if (!ended_by_itself())
            return "running";
        if (WIFSIGNALED(m_status))
            return "killed by signal " + std::to_string(WTERMSIG(m_status));
        return "exit status " + std::to_string(WEXITSTATUS(m_status));
    }
    // Runs to its own end (a command such as -CreateProfile); true when it exited with status 0.
    bool finish()
    {
        int status = -1;
        bool const done = wait_until([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; });
        if (!done)
            stop();
        m_pid = -1;
        return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid;
    int m_status = -1; // the wait status once it ended by itself
    Holder m_holder;
};

// The chromium that holds a data folder's lock once it runs on one of its profiles, started by someone
// else (pellora invoke); ended by its pid when this goes.
struct LockHoldingChromium {
    std::optional<std::uint32_t> pid;
    bool started = false;

    LockHoldingChromium(fs::path const& user_data, std::string const& profile_directory)
    {
        started = wait_until([&] {
            pid = chrome_lock_holder(user_data);
            auto const process = pid ? platform::find_process(*pid) : std::nullopt;
            return process
                && std::ranges::find(process->args, "--profile-directory=" + profile_directory)
                != process->args.end();
        });
    }
    ~LockHoldingChromium()
    {
        if (pid)
            terminate_and_wait(static_cast<pid_t>(*pid), false);
    }
    LockHoldingChromium(LockHoldingChromium const&) = delete;
    LockHoldingChromium& operator=(LockHoldingChromium const&) = delete;
};

// The name the browser shows for a profile folder, as its Local State records it.
std::string shown_name(fs::path const& user_data, std::string const& folder)
{
    std::ifstream in(user_data / "Local State");
    auto const state = nlohmann::json::parse(in, nullptr, false);
    auto const pointer = nlohmann::json::json_pointer("/profile/info_cache/" + folder + "/name");
    return state.is_discarded() || !state.contains(pointer) ? "" : state[pointer].get<std::string>();
}

// The one profile folder below `folder` whose name ends in `suffix` (Firefox names them "<salt>.<name>").
fs::path firefox_profile(fs::path const& folder, std::string const& suffix)
{
    std::error_code ec;
    for (auto const& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().ends_with(suffix))
            return entry.path();
    }
    return {};
}

std::vector<DetectedProfile> with_path(std::vector<DetectedProfile> const& found, fs::path const& path)
{
    std::vector<DetectedProfile> same;
    for (auto const& profile : found) {
        if (profile.path == path.string())
            same.push_back(profile);
    }
    return same;
}

class RealBrowsers : public ::testing::Test {
protected:
    // Made once for the group: the browsers take seconds to start.
    static void SetUpTestSuite()
    {
        if (!fs::exists(kChromium) || !fs::exists(kFirefox) || !fs::exists(kXvfb)
            || !fs::exists("/usr/bin/xwininfo")) {
            s_skip = "chromium, firefox-esr, Xvfb or xwininfo is not installed (./test installs them)";
            return;
        }
        s_root = std::make_unique<test::TempDir>();
        auto const log = s_root->path() / "browsers.log";
        start_display();
        if (s_display.empty()) {
            s_skip = "the virtual display did not start";
            return;
        }
        // A user who ran chromium on a folder of its own and Firefox as a new user (XDG layout) ...
        s_new_home = s_root->mkdir("new-user");
        // ... and one whose Firefox has kept its old ~/.mozilla folder.
        s_old_home = s_root->mkdir("old-user");
        s_root->mkdir("old-user/.mozilla/firefox");
        test::give_to_unprivileged(s_root->path().string());

        s_chromium_work = s_new_home / "chromium-work";
        for (auto const* profile : { "Default", "Profile 1" }) {
            Browser chromium(
                { kChromium, "--headless", "--user-data-dir=" + s_chromium_work.string(),
                    std::string("--profile-directory=") + profile, "--no-first-run", "about:blank" },
                env(s_new_home), log);
            bool const made = wait_until([&] {
                return fs::exists(s_chromium_work / profile / "Preferences") || chromium.ended_by_itself();
            }) && fs::exists(s_chromium_work / profile / "Preferences");
            auto const end = chromium.how_it_ended();
            if (!chromium.stop() || !made) {
                s_broken = std::string("chromium wrote no profile ") + profile + " (" + end + "):\n"
                    + test::read_file(log);
                return;
            }
        }
        Browser create_new({ kFirefox, "-CreateProfile", "Work" }, env(s_new_home), log);
        Browser create_old({ kFirefox, "-CreateProfile", "Legacy" }, env(s_old_home), log);
        if (!create_new.finish() || !create_old.finish())
            s_broken = "firefox-esr -CreateProfile failed:\n" + test::read_file(log) + "\nXvfb "
                + (ended(s_xvfb) ? "ended" : "runs") + " on " + s_display + ":\n"
                + test::read_file(s_root->path() / "xvfb.log");
    }

    static void TearDownTestSuite()
    {
        if (!s_display.empty())
            terminate_and_wait(s_xvfb);
        s_root.reset();
    }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << s_skip;
        ASSERT_TRUE(s_broken.empty()) << s_broken;
    }

    // The browser's environment: the user's home and the display, nothing of the test's own.
    static std::vector<std::string> env(fs::path const& home)
    {
        return { "HOME=" + home.string(), "DISPLAY=" + s_display, "PATH=/usr/bin:/bin", "LANG=C.UTF-8" };
    }

    static fs::path log() { return s_root->path() / "browsers.log"; }

    // Pellora's view of the machine for the user whose home this is.
    static std::vector<DetectedProfile> discover(
        fs::path const& home, std::vector<std::string> const& sources = {})
    {
        return list_all_source_profiles_impl(sources, test::folders_in(home), platform::browser_table());
    }

    static bool running(
        fs::path const& home, fs::path const& profile, std::vector<std::string> const& sources = {})
    {
        auto const rows = with_path(discover(home, sources), profile);
        return rows.size() == 1 && rows.front().is_running;
    }

    // Runs `pellora invoke launch_source_profile` on the profile as the ordinary user, as a script would.
    // `closed` is whether its output ended while the browser it started runs on.
    struct Invoked {
        bool closed;
        int status;
        std::string printed;
    };
    static Invoked invoke_launch(fs::path const& profile)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return { false, -1, "pipe failed" };
        auto const arguments
            = nlohmann::json { { "path", profile.string() }, { "browser", "chromium" } }.dump();
        pid_t const invoke = fork();
        if (invoke == 0) {
            close(out[0]);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(out[1]);
            if (geteuid() == 0
                && (setgroups(0, nullptr) != 0 || setgid(test::kUnprivilegedUid) != 0
                    || setuid(test::kUnprivilegedUid) != 0))
                _exit(126);
            auto vars = env(s_new_home);
            std::vector<char*> envp;
            for (auto& var : vars)
                envp.push_back(var.data());
            envp.push_back(nullptr);
            execle(PELLORA_BINARY, PELLORA_BINARY, "invoke", "launch_source_profile", arguments.c_str(),
                static_cast<char*>(nullptr), envp.data());
            _exit(127);
        }
        close(out[1]);
        std::string printed;
        bool const closed = wait_until([&] {
            pollfd ready { out[0], POLLIN, 0 };
            if (poll(&ready, 1, 0) != 1)
                return false;
            char buffer[512];
            auto const n = read(out[0], buffer, sizeof buffer);
            if (n > 0)
                printed.append(buffer, static_cast<std::size_t>(n));
            return n <= 0;
        });
        close(out[0]);
        int status = -1;
        if (!closed)
            kill(invoke, SIGKILL);
        waitpid(invoke, &status, 0);
        return { closed, status, printed };
    }

    // The browser windows chromium shows for the data folder on the test's display (its window class
    // names the folder: "chromium (<folder>)").
    static int chromium_windows(fs::path const& user_data)
    {
        auto const command = "/usr/bin/xwininfo -display " + s_display + " -root -children 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            return -1;
        std::string const mark = "(\"chromium (" + user_data.string() + ")\"";
        int windows = 0;
        char line[4096];
        while (fgets(line, sizeof line, out)) {
            if (std::string_view(line).find(mark) != std::string_view::npos)
                ++windows;
        }
        pclose(out);
        return windows;
    }

    // The chromium main processes (not its helpers, which carry --type=) on the data folder.
    static std::vector<std::uint32_t> chromium_browsers(fs::path const& user_data)
    {
        std::vector<std::uint32_t> found;
        for (auto const& process : platform::list_processes()) {
            auto const& args = process.args;
            bool const on_folder
                = std::find(args.begin(), args.end(), "--user-data-dir=" + user_data.string()) != args.end();
            bool const helper = std::any_of(
                args.begin(), args.end(), [](std::string const& arg) { return arg.starts_with("--type="); });
            if (on_folder && !helper)
                found.push_back(process.pid);
        }
        return found;
    }

    void every_profile_is_found_once_with_its_browser_path_and_own_name();
    void starting_a_discovered_chromium_profile_opens_its_own_data();
    void a_second_start_on_a_running_chromium_profile_opens_a_window_in_it();
    void profiles_opened_the_ordinary_way_show_as_running_until_the_browsers_close();

    // A virtual display of the test's own. Xvfb's own choice of a free display races with other
    // servers starting at the same moment, so the test picks an unused number and checks that the
    // server it started is the one answering there; on a clash it tries another number.
    static void start_display()
    {
        std::random_device random;
        for (int attempt = 0; attempt < 10 && s_display.empty(); ++attempt) {
            auto const number = std::to_string(200 + random() % 700);
            if (fs::exists("/tmp/.X" + number + "-lock") || fs::exists("/tmp/.X11-unix/X" + number))
                continue;
            int fds[2];
            if (pipe(fds) != 0)
                return;
            s_xvfb = fork();
            if (s_xvfb == 0) {
                setpgid(0, 0);
                close(fds[0]);
                int const null = open("/dev/null", O_RDWR);
                int const log
                    = open((s_root->path() / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
                dup2(null, 0);
                dup2(log, 1);
                dup2(log, 2);
                auto const display = ":" + number;
                auto const fd = std::to_string(fds[1]);
                execl(kXvfb, kXvfb, display.c_str(), "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
                    "-screen", "0", "1280x800x24", static_cast<char*>(nullptr));
                _exit(127);
            }
            close(fds[1]);
            // Xvfb writes the display number and a line feed (in two writes) once it accepts clients,
            // then closes its end; it ends if it finds the pipe closed before that.
            std::string written;
            auto const deadline = std::chrono::steady_clock::now() + kPatience;
            for (;;) {
                pollfd ready { fds[0], POLLIN, 0 };
                auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1)
                    break;
                char buffer[16];
                auto const n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                written.append(buffer, static_cast<std::size_t>(n));
            }
            close(fds[0]);
            bool const answered = written == number + "\n";
            if (answered && !ended(s_xvfb) && accepts_clients("/tmp/.X11-unix/X" + number))
                s_display = ":" + number;
            else
                terminate_and_wait(s_xvfb);
        }
    }

    static bool accepts_clients(std::string const& socket_path)
    {
        int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
        bool const connected
            = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        return connected;
    }

    static inline std::string s_skip, s_broken;
    static inline std::unique_ptr<test::TempDir> s_root;
    static inline pid_t s_xvfb = -1;
    static inline std::string s_display;
    static inline fs::path s_new_home, s_old_home, s_chromium_work;
};

// The parts run in this order in one test: the browsers take seconds to start, and the fixture they
// make is shared (the last part adds chromium's own data folder to the first user's home).
TEST_F(RealBrowsers, FindNameStartAndSeeRunningWhatTheBrowsersWrote)
{
    {
        SCOPED_TRACE("every profile is found once with its browser, path and own name");
        every_profile_is_found_once_with_its_browser_path_and_own_name();
    }
    {
        SCOPED_TRACE("starting a discovered chromium profile opens its own data");
        starting_a_discovered_chromium_profile_opens_its_own_data();
    }
    {
        SCOPED_TRACE("a second start on a running chromium profile opens a window in it");
        a_second_start_on_a_running_chromium_profile_opens_a_window_in_it();
    }
    {
        SCOPED_TRACE("profiles opened the ordinary way show as running until the browsers close");
        profiles_opened_the_ordinary_way_show_as_running_until_the_browsers_close();
    }
}

void RealBrowsers::every_profile_is_found_once_with_its_browser_path_and_own_name()
{
    auto const found = discover(s_new_home, { s_chromium_work.string() });
    for (auto const* folder : { "Default", "Profile 1" }) {
        SCOPED_TRACE(folder);
        auto const rows = with_path(found, s_chromium_work / folder);
        ASSERT_EQ(rows.size(), 1u);
        auto const name = shown_name(s_chromium_work, folder);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(rows[0].name, name);
        // The folder's path names no browser: it opens with the installed Chrome-style one.
        EXPECT_TRUE(is_chrome_style(rows[0].browser));
        EXPECT_TRUE(get_browser_binary(platform::browser_table(), json_value(rows[0].browser)));
        EXPECT_FALSE(rows[0].is_running);
    }
    for (auto const& profile : found) {
        EXPECT_NE(profile.path, s_chromium_work.string());
        EXPECT_FALSE(profile.path.ends_with("Guest Profile") || profile.path.ends_with("System Profile"))
            << profile.path;
    }

    auto const work = firefox_profile(s_new_home / ".config/mozilla/firefox", ".Work");
    ASSERT_FALSE(work.empty()) << "firefox-esr wrote its new user's profile elsewhere";
    auto const rows = with_path(found, work);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].browser, NativeBrowser::Firefox);
    EXPECT_EQ(rows[0].name, "Firefox - Work");
    EXPECT_EQ(found.size(), 3u) << "only the chromium folder's two profiles and Firefox's one";

    auto const legacy = firefox_profile(s_old_home / ".mozilla/firefox", ".Legacy");
    ASSERT_FALSE(legacy.empty());
    auto const old = discover(s_old_home);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].path, legacy.string());
    EXPECT_EQ(old[0].name, "Firefox - Legacy");
}

void RealBrowsers::starting_a_discovered_chromium_profile_opens_its_own_data()
{
    auto const profile = s_chromium_work / "Profile 1";
    auto const [closed, status, printed] = invoke_launch(profile);

    // The browser that now holds the folder's lock, started on that profile.
    LockHoldingChromium browser(s_chromium_work, "Profile 1");
    ASSERT_TRUE(closed) << "pellora invoke held its output open while the browser ran";
    EXPECT_EQ(status, 0) << printed;
    EXPECT_EQ(printed, "null\n");
    ASSERT_TRUE(browser.started) << "no chromium runs on " << profile;
    auto const args = platform::find_process(*browser.pid)->args;
    EXPECT_NE(std::find(args.begin(), args.end(), "--user-data-dir=" + s_chromium_work.string()), args.end());

    EXPECT_TRUE(wait_until([&] { return running(s_new_home, profile, { s_chromium_work.string() }); }));
    auto const rows = discover(s_new_home, { s_chromium_work.string() });
    ASSERT_EQ(with_path(rows, s_chromium_work / "Default").size(), 1u);
    EXPECT_FALSE(with_path(rows, s_chromium_work / "Default")[0].is_running);

    EXPECT_TRUE(terminate_and_wait(static_cast<pid_t>(*browser.pid), false));
    browser.pid.reset();
    EXPECT_FALSE(with_path(discover(s_new_home, { s_chromium_work.string() }), profile)[0].is_running);
    // The browser opened the profile where it lies, and made no new one inside it.
    EXPECT_FALSE(fs::exists(profile / "Local State"));
    EXPECT_FALSE(fs::exists(profile / "Default"));
}

void RealBrowsers::a_second_start_on_a_running_chromium_profile_opens_a_window_in_it()
{
    auto const profile = s_chromium_work / "Default";
    auto const first = invoke_launch(profile);
    ASSERT_TRUE(first.closed);
    ASSERT_EQ(first.printed, "null\n");
    LockHoldingChromium browser(s_chromium_work, "Default");
    ASSERT_TRUE(browser.started) << "no chromium runs on " << profile;
    ASSERT_TRUE(wait_until([&] { return chromium_windows(s_chromium_work) == 1; }))
        << chromium_windows(s_chromium_work) << " windows";

    // Start again while it runs: the running browser opens a second window, and the process Pellora
    // started hands it over and ends, so one browser stays on the folder.
    auto const second = invoke_launch(profile);
    ASSERT_TRUE(second.closed);
    EXPECT_EQ(second.status, 0) << second.printed;
    EXPECT_EQ(second.printed, "null\n");
    EXPECT_TRUE(wait_until([&] { return chromium_windows(s_chromium_work) == 2; }))
        << chromium_windows(s_chromium_work) << " windows";
    EXPECT_TRUE(wait_until([&] {
        return chromium_browsers(s_chromium_work) == std::vector<std::uint32_t> { *browser.pid };
    })) << chromium_browsers(s_chromium_work).size()
        << " browsers on the folder";
    EXPECT_EQ(chrome_lock_holder(s_chromium_work), browser.pid);

    EXPECT_TRUE(terminate_and_wait(static_cast<pid_t>(*browser.pid), false));
    browser.pid.reset();
}

void RealBrowsers::profiles_opened_the_ordinary_way_show_as_running_until_the_browsers_close()
{
    // chromium on a named profile of its own data folder, Firefox by the profile's name.
    auto const chromium_profile = s_new_home / ".config/chromium/Profile 1";
    auto const work = firefox_profile(s_new_home / ".config/mozilla/firefox", ".Work");
    ASSERT_FALSE(work.empty());
    {
        // Not headless: without --user-data-dir a headless chromium works on a temporary folder.
        Browser chromium({ kChromium, "--profile-directory=Profile 1", "--no-first-run", "about:blank" },
            env(s_new_home), log(), [&] { return chrome_lock_holder(chromium_profile.parent_path()); });
        Browser firefox({ kFirefox, "-P", "Work", "about:blank" }, env(s_new_home), log(),
            [&] { return firefox_lock_holder(work); });
        EXPECT_TRUE(wait_until([&] { return running(s_new_home, chromium_profile); }))
            << test::read_file(log());
        EXPECT_TRUE(wait_until([&] { return running(s_new_home, work); })) << test::read_file(log());
        EXPECT_TRUE(chromium.stop());
        EXPECT_TRUE(firefox.stop());
    }
    EXPECT_FALSE(running(s_new_home, chromium_profile));
    EXPECT_FALSE(running(s_new_home, work));

    // Firefox on the old layout's profile by its path.
    auto const legacy = firefox_profile(s_old_home / ".mozilla/firefox", ".Legacy");
    ASSERT_FALSE(legacy.empty());
    Browser firefox({ kFirefox, "--profile", legacy.string(), "about:blank" }, env(s_old_home), log(),
        [&] { return firefox_lock_holder(legacy); });
    EXPECT_TRUE(wait_until([&] { return running(s_old_home, legacy); })) << test::read_file(log());
    EXPECT_TRUE(firefox.stop());
    EXPECT_FALSE(running(s_old_home, legacy));
}

} // namespace
} // namespace pellora::discovery_test
