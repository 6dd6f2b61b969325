// tests/support/real_browsers.h: running the machine's real browsers (Debian's chromium and firefox-esr)
// in a test, as an ordinary user on a virtual display of the test's own, and ending them by their pids.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "core/discovery/detected_profile.h"

namespace pellora::test {

inline constexpr char kChromium[] = "/usr/bin/chromium";
inline constexpr char kFirefox[] = "/usr/bin/firefox-esr";
inline constexpr char kXvfb[] = "/usr/bin/Xvfb";
// Generous: the machine may be busy; every wait ends as soon as its condition holds.
inline constexpr std::chrono::seconds kBrowserPatience { 90 };

// Why real-browser tests cannot run here ("" when chromium, firefox-esr, Xvfb and xwininfo are there).
[[nodiscard]] std::string missing_real_browsers();

// Waits until `done` holds; false when it did not within kBrowserPatience.
template <class Condition> bool wait_until(Condition&& done)
{
    auto const deadline = std::chrono::steady_clock::now() + kBrowserPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Starts a program as the ordinary user (when the tests run as root) in a process group of its own,
// with only the environment given, its output appended to `log`. Returns its pid.
pid_t start_as_user(
    std::vector<std::string> argv, std::vector<std::string> env, std::filesystem::path const& log);

// Collects our own child if it has ended; true when it has.
bool ended(pid_t pid);

// Asks the process to end with SIGTERM, as a user closing it would, and waits for it; a process that
// does not end in time is killed with its group. Returns whether it ended on SIGTERM.
bool terminate_and_wait(pid_t pid, bool own_child = true);

// A virtual display of the test's own, ended with it. Xvfb's own choice of a free display races with
// other servers starting at the same moment, so a free number is picked and the server started is checked
// to be the one answering there; on a clash another number is tried.
class VirtualDisplay {
public:
    // `log` receives the server's output.
    explicit VirtualDisplay(std::filesystem::path const& log);
    ~VirtualDisplay();
    VirtualDisplay(VirtualDisplay const&) = delete;
    VirtualDisplay& operator=(VirtualDisplay const&) = delete;

    // ":N", or "" when no server could be started.
    [[nodiscard]] std::string const& name() const { return m_name; }
    [[nodiscard]] bool running() const { return m_pid > 0 && !ended(m_pid); }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// A browser the test started and ends by its pid. Firefox may restart itself on a new profile, the new
// process carrying on with the profile; `holder` names the process that holds the profile's lock, so
// that one is ended too.
class Browser {
public:
    using Holder = std::function<std::optional<std::uint32_t>()>;

    Browser(std::vector<std::string> argv, std::vector<std::string> env, std::filesystem::path const& log,
        Holder holder = {});
    ~Browser() { stop(); }
    Browser(Browser const&) = delete;
    Browser& operator=(Browser const&) = delete;

    // Ends it (SIGTERM to its pid, then to the lock's holder) and waits; true when it ended that way.
    bool stop();
    // Whether it has ended before being asked to; its status is kept for how_it_ended.
    bool ended_by_itself();
    // "running", "exit status N" or "killed by signal N" (a browser killed from outside ends so).
    std::string how_it_ended();
    // Runs to its own end (a command such as -CreateProfile); true when it exited with status 0.
    bool finish();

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

    LockHoldingChromium(std::filesystem::path const& user_data, std::string const& profile_directory);
    ~LockHoldingChromium();
    LockHoldingChromium(LockHoldingChromium const&) = delete;
    LockHoldingChromium& operator=(LockHoldingChromium const&) = delete;
};

// What `pellora invoke` printed and how it ended. `closed` is whether both its outputs ended within
// kBrowserPatience: a browser it started must not hold them open (it is killed otherwise).
struct InvokedAsUser {
    bool closed = false;
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string out, err;
};

// Runs `pellora invoke COMMAND ARGUMENTS` as the ordinary user (when the tests run as root) with only
// the environment given, as a script of theirs would.
[[nodiscard]] InvokedAsUser invoke_as_user(
    std::string const& command, std::string const& json_arguments, std::vector<std::string> env);

// A browser's environment: the user's home and the display, nothing of the test's own.
[[nodiscard]] std::vector<std::string> browser_env(
    std::filesystem::path const& home, std::string const& display);

// How many top-level windows on `display` have a line in `xwininfo -root -children` that holds `mark`
// (chromium's windows name its class there: "chromium", or "chromium (<data folder>)" for a data folder of
// its own); -1 when xwininfo could not be run.
[[nodiscard]] int count_windows(std::string const& display, std::string_view mark);

// The profiles of a discovered list that are at `path`.
[[nodiscard]] std::vector<DetectedProfile> with_path(
    std::vector<DetectedProfile> const& found, std::filesystem::path const& path);

// The name the browser shows for a profile folder, as its Local State records it ("" when none).
[[nodiscard]] std::string shown_name(std::filesystem::path const& user_data, std::string const& folder);

// The one profile folder below `folder` whose name ends in `suffix` (Firefox names them "<salt>.<name>").
[[nodiscard]] std::filesystem::path firefox_profile(
    std::filesystem::path const& folder, std::string const& suffix);

} // namespace pellora::test
