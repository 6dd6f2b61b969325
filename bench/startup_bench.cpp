// Start-up benchmark: the time from launch to the first answered command, and the memory (PSS) of the
// whole process tree at idle, for Pellora and for the floor (a minimal WebKitGTK program that shows a
// static page and answers one message). Needs a display (DISPLAY); run it as an ordinary user or root.
//
//   build/bench/bench_startup [runs]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Sample {
    double first_answer_ms;
    double pss_mib;
};

// Children of a process, read from /proc/<pid>/task/<pid>/children of every process.
std::vector<pid_t> process_tree(pid_t root)
{
    std::vector<pid_t> tree = { root };
    for (std::size_t i = 0; i < tree.size(); ++i) {
        std::ifstream children(
            "/proc/" + std::to_string(tree[i]) + "/task/" + std::to_string(tree[i]) + "/children");
        pid_t child;
        while (children >> child)
            tree.push_back(child);
    }
    return tree;
}

double pss_kib(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    double value = 0;
    while (rollup >> key) {
        if (key == "Pss:") {
            rollup >> value;
            return value;
        }
        rollup.ignore(1 << 20, '\n');
    }
    return 0;
}

// Starts the program with its output on a pipe, waits for a line holding `marker`, then for the idle
// period, measures the tree's PSS and ends the tree.
std::optional<Sample> measure(std::vector<std::string> const& argv, std::vector<std::string> const& env,
    std::string const& marker, bool marker_on_stderr)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    auto const start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(fds[1], marker_on_stderr ? 2 : 1);
        close(fds[0]);
        close(fds[1]);
        for (auto const& e : env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (auto const& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string seen;
    std::optional<double> answered;
    pollfd pfd { fds[0], POLLIN, 0 };
    while (!answered && poll(&pfd, 1, 30000) > 0) {
        char buffer[4096];
        auto n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos)
            answered = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::optional<Sample> sample;
    if (answered) {
        // Let start-up work settle, then keep draining output while measuring.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        double total = 0;
        for (auto p : process_tree(pid))
            total += pss_kib(p);
        sample = Sample { *answered, total / 1024.0 };
    } else {
        std::fprintf(stderr, "no answer from %s; it printed:\n%s\n", argv[0].c_str(), seen.c_str());
    }
    kill(-pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display (DISPLAY)\n");
        return 2;
    }
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    auto const pellora = std::string(PELLORA_BINARY);
    auto const floor = (fs::path(argv[0]).parent_path() / "bench_webview_floor").string();
    auto home = fs::temp_directory_path() / ("pellora-bench-home-" + std::to_string(getpid()));
    fs::create_directories(home);

    std::vector<double> app_ms, app_pss, floor_ms, floor_pss;
    for (int i = 0; i < runs; ++i) {
        // The first run of each fills the home's caches; every run is counted, as users start it often.
        auto app = measure({ pellora }, { "HOME=" + home.string(), "PELLORA_LOG=debug", "NO_AT_BRIDGE=1" },
            "[BRIDGE] answered", true);
        auto low = measure({ floor }, { "NO_AT_BRIDGE=1" }, "answered", false);
        if (!app || !low)
            return 1;
        app_ms.push_back(app->first_answer_ms);
        app_pss.push_back(app->pss_mib);
        floor_ms.push_back(low->first_answer_ms);
        floor_pss.push_back(low->pss_mib);
        std::printf("run %d: pellora %.0f ms %.1f MiB | floor %.0f ms %.1f MiB\n", i + 1,
            app->first_answer_ms, app->pss_mib, low->first_answer_ms, low->pss_mib);
    }
    fs::remove_all(home);
    double const a_ms = median(app_ms), f_ms = median(floor_ms), a_pss = median(app_pss),
                 f_pss = median(floor_pss);
    std::printf(
        "\nlaunch to first answered command (median of %d): pellora %.0f ms, floor %.0f ms, ratio %.2f\n",
        runs, a_ms, f_ms, a_ms / f_ms);
    std::printf(
        "process tree PSS at idle (median of %d):       pellora %.1f MiB, floor %.1f MiB, ratio %.2f\n", runs,
        a_pss, f_pss, a_pss / f_pss);
    return 0;
}
