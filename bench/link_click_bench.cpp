// Link-click benchmark: what a click on a web link in another program costs when a rule names the profile:
// `pellora <link>` from its start until the browser's program runs, beside the floor of the same work (a
// shell script that starts the same browser with the same arguments). The browser is a recording program
// (bench_recording_browser) that notes when it was started; it stands in for Chromium through a bind
// mount in a mount namespace of the benchmark's own, so nothing outside it sees the change. With a display
// (DISPLAY) the click is measured again while Pellora's window is open.
//
//   build/bench/bench_link_click [runs]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/links/link_rules_store.h"

namespace fs = std::filesystem;

namespace {

constexpr char kChromium[] = "/usr/bin/chromium";
constexpr char kLink[] = "https://docs.example.org/page?id=1";

long long monotonic_ns()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool write_text(fs::path const& file, std::string const& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Mounts of our own: as root a mount namespace, else a user namespace that maps us to root in it.
bool enter_mount_namespace()
{
    uid_t const uid = geteuid();
    gid_t const gid = getegid();
    int const flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (unshare(flags) != 0)
        return false;
    if (uid != 0) {
        if (!write_text("/proc/self/setgroups", "deny")
            || !write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

struct Stamp {
    long long ns;
    std::vector<std::string> args;
};

std::optional<Stamp> read_stamp(fs::path const& file)
{
    std::ifstream in(file);
    Stamp stamp {};
    if (!(in >> stamp.ns))
        return std::nullopt;
    in.ignore(1, '\n');
    for (std::string line; std::getline(in, line);)
        stamp.args.push_back(line);
    return stamp;
}

// Runs the program to its end and answers the time from just before it was started to the moment the
// recording browser it started noted, or none when no browser was started.
std::optional<Stamp> click(
    std::vector<std::string> const& argv, std::vector<std::string> env, fs::path const& stamp)
{
    fs::remove(stamp);
    env.push_back("PELLORA_BENCH_STAMP=" + stamp.string());
    std::vector<char*> args, vars;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : env)
        vars.push_back(const_cast<char*>(e.c_str()));
    vars.push_back(nullptr);
    auto const start = monotonic_ns();
    pid_t const pid = fork();
    if (pid == 0) {
        int const null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execve(args[0], args.data(), vars.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The browser runs on by itself; its note comes a moment after the click's program may have ended.
    for (int i = 0; i < 20000; ++i) {
        if (auto read = read_stamp(stamp)) {
            read->ns -= start;
            return read;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return std::nullopt;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double p90(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

std::string quoted(std::string const& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The window, started and given time to load its page; ended with its process group.
pid_t start_window(std::vector<std::string> const& env)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t const pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> vars;
        for (auto& e : env)
            vars.push_back(const_cast<char*>(e.c_str()));
        std::string const log = "PELLORA_LOG=trace";
        vars.push_back(const_cast<char*>(log.c_str()));
        vars.push_back(nullptr);
        char* args[] = { const_cast<char*>(PELLORA_BINARY), nullptr };
        execve(args[0], args, vars.data());
        _exit(127);
    }
    close(fds[1]);
    std::string seen;
    char buffer[4096];
    pollfd wait { fds[0], POLLIN, 0 };
    while (seen.find("page load finished") == std::string::npos && poll(&wait, 1, 30000) > 0) {
        auto const n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    // Its log is drained from here on so the window never waits on a full pipe.
    std::thread([fd = fds[0]] {
        char sink[4096];
        while (read(fd, sink, sizeof sink) > 0) { }
        close(fd);
    }).detach();
    return seen.find("page load finished") != std::string::npos ? pid : -pid;
}

void report(char const* what, std::vector<double> const& ours, std::vector<double> const& floor)
{
    std::printf("%-34s median %6.2f ms  p90 %6.2f ms", what, median(ours), p90(ours));
    if (!floor.empty())
        std::printf("   floor median %6.2f ms  p90 %6.2f ms   ratio %.2fx", median(floor), p90(floor),
            median(ours) / median(floor));
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    if (!fs::exists(kChromium)) {
        std::fprintf(stderr, "%s must exist: the recording browser is mounted over it\n", kChromium);
        return 1;
    }
    if (!enter_mount_namespace()
        || mount(PELLORA_BENCH_RECORDER, kChromium, nullptr, MS_BIND, nullptr) != 0) {
        std::fprintf(stderr, "cannot make a mount namespace of our own here: %s\n", std::strerror(errno));
        return 1;
    }
    char home_template[] = "/tmp/pellora-bench-links-XXXXXX";
    fs::path const home = mkdtemp(home_template);
    auto const data = home / ".local/share/pellora";
    auto const profile = data / "profiles/0c8f6a2e-0000-4000-8000-000000000001";
    fs::create_directories(profile);
    write_text(profile / ".profile-name", "Work");
    write_text(profile / ".profile-meta.json", R"({"browser": "chromium"})");
    auto added = pellora::change_link_rules(pellora::link_rules_file(data), [&](pellora::LinkRules& rules) {
        pellora::LinkRule rule;
        rule.id = "bench";
        rule.host = "example.org";
        rule.profile = { profile.string(), "chromium", "Work" };
        rules.rules.push_back(rule);
        return pellora::Result<void> {};
    });
    if (!added) {
        std::fprintf(stderr, "cannot write the rules: %s\n", added.error().c_str());
        return 1;
    }
    std::vector<std::string> env = { "HOME=" + home.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8" };
    if (char const* display = std::getenv("DISPLAY"))
        env.push_back(std::string("DISPLAY=") + display);
    auto const stamp = home / "stamp";

    // The first click tells the arguments the floor passes the same browser.
    auto first = click({ PELLORA_BINARY, kLink }, env, stamp);
    if (!first) {
        std::fprintf(stderr, "pellora %s started no browser\n", kLink);
        return 1;
    }
    std::string script = "#!/bin/sh\nexec " + std::string(kChromium);
    for (auto const& arg : first->args)
        script += " " + quoted(arg);
    write_text(home / "floor.sh", script + "\n");
    std::printf("browser arguments:");
    for (auto const& arg : first->args)
        std::printf(" %s", arg.c_str());
    std::printf("\n");

    std::vector<double> ours, floor;
    for (int i = 0; i < runs; ++i) {
        auto const a = click({ PELLORA_BINARY, kLink }, env, stamp);
        auto const b = click({ "/bin/sh", (home / "floor.sh").string() }, env, stamp);
        if (!a || !b || a->args != first->args || b->args != first->args) {
            std::fprintf(stderr, "a click started no browser, or another command line\n");
            return 1;
        }
        ours.push_back(a->ns / 1e6);
        floor.push_back(b->ns / 1e6);
    }
    report("click, window closed", ours, floor);

    if (std::getenv("DISPLAY")) {
        pid_t const window = start_window(env);
        if (window <= 0) {
            std::fprintf(
                stderr, "the window did not load its page; skipped the click with the window open\n");
            if (window < 0)
                kill(window, SIGKILL);
        } else {
            std::vector<double> open_ours, open_floor;
            for (int i = 0; i < runs; ++i) {
                auto const a = click({ PELLORA_BINARY, kLink }, env, stamp);
                auto const b = click({ "/bin/sh", (home / "floor.sh").string() }, env, stamp);
                if (!a || !b) {
                    std::fprintf(stderr, "a click started no browser\n");
                    break;
                }
                open_ours.push_back(a->ns / 1e6);
                open_floor.push_back(b->ns / 1e6);
            }
            report("click, window open", open_ours, open_floor);
            kill(-window, SIGTERM);
            waitpid(window, nullptr, 0);
        }
    } else {
        std::printf("(no DISPLAY: the click with the window open is not measured)\n");
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
