/*
 * Starts real browsers and a virtual X display for tests, as an ordinary user, and makes sure they
 * end again. start_as_user forks into a new process group with its output in a log;
 * terminate_and_wait is the common way to end a process, first politely and then by force.
 * VirtualDisplay, Browser and LockHoldingChromium build on these and keep process ids. The
 * remaining functions run the program under test as that user or look at what the browsers left on
 * screen and on disk.
 */
#include "tests/support/real_browsers.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/profile/profile_locks.h"
#include "platform/process_table.h"
#include "tests/support/unprivileged.h"

namespace pellora::test {

namespace fs = std::filesystem;

std::string missing_real_browsers()
{
    if (!fs::exists(kChromium) || !fs::exists(kFirefox) || !fs::exists(kXvfb)
        || !fs::exists("/usr/bin/xwininfo"))
        return "chromium, firefox-esr, Xvfb or xwininfo is not installed (./test installs them)";
    return {};
}

// The vectors are taken by value because execve wants pointers to writable characters. The caller
// gets the child's id, or -1 when fork failed.
pid_t start_as_user(std::vector<std::string> argv, std::vector<std::string> env, fs::path const& log)
{
    pid_t const pid = fork();
    if (pid != 0)
        return pid;
    // The child leads its own group, so that terminate_and_wait can also reach the helpers it
    // starts.
    setpgid(0, 0);
    // Opened before the rights are dropped, so the log may lie where the ordinary user could not
    // create it.
    int const out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int const in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0)
        _exit(126);
    // The program must not run with this process's rights, so a failed drop ends the child. Status
    // 126 stands for a failed preparation, 127 for a failed exec.
    if (!drop_to_unprivileged())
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

// Reaps the child when it has ended, so its exit status is gone afterwards. A child already reaped
// gives ECHILD and counts as ended too.
bool ended(pid_t pid)
{
    int status = 0;
    auto const result = waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
}

bool terminate_and_wait(pid_t pid, bool own_child)
{
    // False means that the process did not end on SIGTERM in time and was sent SIGKILL.
    kill(pid, SIGTERM);
    // A process that is not our child has ended once it is gone or a zombie waiting for its reaper.
    bool const done = wait_until([&] {
        return own_child ? ended(pid) : !platform::process_start_time(static_cast<std::uint32_t>(pid));
    });
    if (!done) {
        // The group signal finds nothing when the process does not lead a group, hence the second
        // one to the process itself.
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        if (own_child)
            waitpid(pid, nullptr, 0);
    }
    return done;
}

namespace {

bool accepts_clients(std::string const& socket_path)
{
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied into the zeroed structure, which keeps the
    // terminating zero.
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    bool const connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return connected;
}

} // namespace

VirtualDisplay::VirtualDisplay(fs::path const& log_path)
{
    std::random_device random;
    for (int attempt = 0; attempt < 10 && m_name.empty(); ++attempt) {
        // Gives display numbers from 200 to 899, away from the low ones that real sessions use.
        auto const number = std::to_string(200 + random() % 700);
        if (fs::exists("/tmp/.X" + number + "-lock") || fs::exists("/tmp/.X11-unix/X" + number))
            continue;
        int fds[2];
        // Plain pipe without close-on-exec, as Xvfb has to inherit the write end named after
        // -displayfd.
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            close(fds[0]);
            int const null = open("/dev/null", O_RDWR);
            int const log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(null, 0);
            dup2(log, 1);
            dup2(log, 2);
            auto const display = ":" + number;
            auto const fd = std::to_string(fds[1]);
            execl(kXvfb, kXvfb, display.c_str(), "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
                "-screen", "0", "1280x800x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        // With this copy closed, the read below sees the end as soon as Xvfb closes its own or
        // exits.
        close(fds[1]);
        // Xvfb writes the display number and a line feed (in two writes) once it accepts clients, then
        // closes its end; it ends if it finds the pipe closed before that.
        std::string written;
        auto const deadline = std::chrono::steady_clock::now() + kBrowserPatience;
        for (;;) {
            pollfd ready { fds[0], POLLIN, 0 };
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The time left is worked out anew in each round, so the deadline holds for the whole
            // answer however many pieces it comes in.
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1)
                break;
            char buffer[16];
            auto const n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            written.append(buffer, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        // For number 345 the pipe must have held exactly 345 and a line feed; an early exit or a
        // timeout leaves less.
        bool const answered = written == number + "\n";
        // The name is set only if the server also still runs and takes a connection. It stays
        // empty otherwise, which starts the next attempt and, after the tenth, tells the caller
        // that there is no display.
        if (answered && !ended(m_pid) && accepts_clients("/tmp/.X11-unix/X" + number)) {
            m_name = ":" + number;
        } else {
            terminate_and_wait(m_pid);
            m_pid = -1;
        }
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0)
        terminate_and_wait(m_pid);
}

Browser::Browser(
    std::vector<std::string> argv, std::vector<std::string> env, fs::path const& log, Holder holder)
    : m_pid(start_as_user(std::move(argv), std::move(env), log))
    , m_holder(std::move(holder))
{
}

bool Browser::stop()
{
    if (m_pid <= 0)
        return true;
    // A status of 0 or more means that ended_by_itself has reaped the child; its id may belong to
    // another process by now and must not be signalled.
    bool done = m_status >= 0 || terminate_and_wait(m_pid);
    m_pid = -1;
    // The holder names a process that is still there after the child is gone. It is asked again
    // after each one ended, up to three times, in case another has taken its place.
    for (int i = 0; i < 3 && m_holder; ++i) {
        auto const holder = m_holder();
        if (!holder)
            break;
        // The call stands before done so that it runs even after an earlier failure.
        done = terminate_and_wait(static_cast<pid_t>(*holder), false) && done;
    }
    return done;
}

bool Browser::ended_by_itself()
{
    // The status can be fetched just once, so it is kept in m_status for later calls. The value -1
    // stands for not ended yet.
    if (m_pid > 0 && m_status < 0 && waitpid(m_pid, &m_status, WNOHANG) != m_pid)
        m_status = -1;
    return m_status >= 0;
}

std::string Browser::how_it_ended()
{
    if (!ended_by_itself())
        return "running";
    if (WIFSIGNALED(m_status))
        return "killed by signal " + std::to_string(WTERMSIG(m_status));
    return "exit status " + std::to_string(WEXITSTATUS(m_status));
}

bool Browser::finish()
{
    int status = -1;
    // Sends no signal: the browser gets its time to exit on its own. Only when that has passed is
    // it stopped, and the answer is then false whatever its status.
    bool const done = wait_until([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; });
    if (!done)
        stop();
    m_pid = -1;
    return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

LockHoldingChromium::LockHoldingChromium(fs::path const& user_data, std::string const& profile_directory)
{
    // It is not enough that some process holds the lock: its command line must also name the
    // expected profile. The pid is kept from the last look, so it can be set although started is
    // false, and the destructor then still ends that process.
    started = wait_until([&] {
        pid = chrome_lock_holder(user_data);
        auto const process = pid ? platform::find_process(*pid) : std::nullopt;
        return process
            && std::ranges::find(process->args, "--profile-directory=" + profile_directory)
            != process->args.end();
    });
}

LockHoldingChromium::~LockHoldingChromium()
{
    // The browser was not forked here, so it cannot be waited for, and its end is read from the
    // process table.
    if (pid)
        terminate_and_wait(static_cast<pid_t>(*pid), false);
}

InvokedAsUser invoke_as_user(
    std::string const& command, std::string const& json_arguments, std::vector<std::string> env)
{
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of the program; its copies on descriptors 1 and 2 lack
    // the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0)
        return { false, -1, "", "pipe failed" };
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return { false, -1, "", "pipe failed" };
    }
    pid_t const child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (!drop_to_unprivileged())
            _exit(126);
        std::vector<char*> envp;
        for (auto& var : env)
            envp.push_back(var.data());
        envp.push_back(nullptr);
        // The JSON argument is passed even when empty, and the given environment replaces the
        // whole of this process's own.
        execle(PELLORA_BINARY, PELLORA_BINARY, "invoke", command.c_str(), json_arguments.c_str(),
            static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    // Needed for the end of output to show once the child has closed its side.
    close(out[1]);
    close(err[1]);
    InvokedAsUser result;
    pollfd ends[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
    std::string* texts[2] = { &result.out, &result.err };
    auto const deadline = std::chrono::steady_clock::now() + kBrowserPatience;
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Leaving here with a pipe still open is what makes closed false below.
        if (left.count() <= 0)
            break;
        // An interrupted wait is taken up again with the time that remains.
        if (poll(ends, 2, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char buffer[4096];
            auto const n = read(ends[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of output and a real read error both close the pipe; an interrupted read
                // leaves it open for the next round.
                close(ends[i].fd);
                ends[i].fd = -1; // poll passes over negative descriptors
            }
        }
    }
    result.closed = ends[0].fd < 0 && ends[1].fd < 0;
    for (auto const& end : ends) {
        if (end.fd >= 0)
            close(end.fd);
    }
    // Without the kill, waiting for a child that outlived the time limit could hang the test.
    if (!result.closed)
        kill(child, SIGKILL);
    int status = -1;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> browser_env(fs::path const& home, std::string const& display)
{
    // This is the browser's whole environment, so nothing of the test's own settings reaches it.
    return { "HOME=" + home.string(), "DISPLAY=" + display, "PATH=/usr/bin:/bin", "LANG=C.UTF-8" };
}

int count_windows(std::string const& display, std::string_view mark)
{
    // Errors of xwininfo are thrown away and its exit status is not looked at, so a display that
    // cannot be reached counts as 0 windows; -1 is returned only when popen itself fails.
    auto const command = "/usr/bin/xwininfo -display " + display + " -root -children 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return -1;
    int windows = 0;
    char line[4096];
    while (fgets(line, sizeof line, out)) {
        // Counts lines, so a window whose line holds the mark twice still counts once.
        if (std::string_view(line).find(mark) != std::string_view::npos)
            ++windows;
    }
    pclose(out);
    return windows;
}

std::vector<DetectedProfile> with_path(std::vector<DetectedProfile> const& found, fs::path const& path)
{
    std::vector<DetectedProfile> same;
    for (auto const& profile : found) {
        // Compares the text of the paths, so another spelling of the same folder does not match.
        if (profile.path == path.string())
            same.push_back(profile);
    }
    return same;
}

std::string shown_name(fs::path const& user_data, std::string const& folder)
{
    std::ifstream in(user_data / "Local State");
    // With exceptions off, a missing or broken file gives a discarded value, and the name comes
    // back empty.
    auto const state = nlohmann::json::parse(in, nullptr, false);
    // For the folder Profile 1 this points to /profile/info_cache/Profile 1/name.
    auto const pointer = nlohmann::json::json_pointer("/profile/info_cache/" + folder + "/name");
    return state.is_discarded() || !state.contains(pointer) ? "" : state[pointer].get<std::string>();
}

fs::path firefox_profile(fs::path const& folder, std::string const& suffix)
{
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives no entries and so an empty path.
    // If several names end in the suffix, the first in directory order wins, and that order is
    // unspecified.
    for (auto const& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().ends_with(suffix))
            return entry.path();
    }
    return {};
}

} // namespace pellora::test
