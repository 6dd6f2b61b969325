// Start-up benchmark: for Pellora and its floors, the time from launch to the first contentful paint and
// to the first answered command, and the memory (PSS) of the whole process tree at idle. The programs run
// one after the other in each round (interleaved), so a machine that gets busier or quieter during the
// run affects all of them alike; each figure is the median over the rounds, and each ratio is taken
// against the web view floor of the same run. Needs a display (DISPLAY); run it as an ordinary user or
// root, and pinned to two processors with `taskset -c 0,1 build/bench/bench_startup`.
//
//   build/bench/bench_startup [rounds] [--before PATH]...
//
// --before names another build of Pellora (for example the one before a change), measured in the same
// rounds and labelled by the name of its folder; it may be given more than once. The floors are
// bench_webview_floor (the bare web view set up as Pellora's) and bench_webview_floor --gtk (a GTK window
// with no web view); bench/README.md says what each does.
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

// How long a started program is left alone before its memory is read: the page has settled and the
// shell has released what start-up needed.
constexpr auto kSettle = std::chrono::seconds(5);

struct Program {
    std::string label;
    std::vector<std::string> argv;
    std::vector<std::string> env;
    bool markers_on_stderr;
    std::string paint_marker; // followed by the paint's time in ms since the epoch
    std::string answer_marker;
};

struct Sample {
    double paint_ms;
    double answer_ms;
    double pss_mib;
};

double epoch_ms()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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

std::optional<double> paint_time(std::string const& seen, std::string const& marker)
{
    auto at = seen.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    auto end = seen.find('\n', at);
    if (end == std::string::npos)
        return std::nullopt;
    return std::strtod(seen.c_str() + at + marker.size(), nullptr);
}

// Starts the program with its output on a pipe, waits for its paint and answer markers, then for the idle
// period, measures the tree's PSS and ends the tree.
std::optional<Sample> measure(Program const& program)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    auto const start = Clock::now();
    double const start_epoch = epoch_ms();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(fds[1], program.markers_on_stderr ? 2 : 1);
        close(fds[0]);
        close(fds[1]);
        for (auto const& e : program.env)
            putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (auto const& a : program.argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string seen;
    std::optional<double> answered, painted;
    pollfd pfd { fds[0], POLLIN, 0 };
    auto const read_some = [&](int timeout_ms) {
        if (poll(&pfd, 1, timeout_ms) <= 0)
            return false;
        char buffer[4096];
        auto n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        return true;
    };
    while ((!answered || !painted) && read_some(30000)) {
        if (!answered && seen.find(program.answer_marker) != std::string::npos)
            answered = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!painted)
            if (auto at = paint_time(seen, program.paint_marker))
                painted = *at - start_epoch;
    }
    std::optional<Sample> sample;
    if (answered && painted) {
        // Let start-up work settle, draining the output meanwhile so the program never blocks on it.
        auto const until = Clock::now() + kSettle;
        while (Clock::now() < until) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (!read_some(static_cast<int>(std::max<long>(left, 1))))
                std::this_thread::sleep_for(std::chrono::milliseconds(std::max<long>(left, 1)));
        }
        double total = 0;
        for (auto p : process_tree(pid))
            total += pss_kib(p);
        sample = Sample { *painted, *answered, total / 1024.0 };
    } else {
        std::fprintf(stderr, "%s did not %s; it printed:\n%s\n", program.label.c_str(),
            answered ? "report its paint" : "answer", seen.c_str());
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

// The spread of the rounds around their median: half the distance between the quartiles, as a share.
double noise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.size() < 4)
        return 0;
    auto const q1 = values[values.size() / 4], q3 = values[values.size() * 3 / 4];
    auto const m = values[values.size() / 2];
    return m > 0 ? (q3 - q1) / 2 / m : 0;
}

std::string affinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return "?";
    return std::to_string(CPU_COUNT(&set)) + " of " + std::to_string(std::thread::hardware_concurrency());
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display (DISPLAY)\n");
        return 2;
    }
    int rounds = 7;
    std::vector<std::string> before;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--before" && i + 1 < argc)
            before.push_back(argv[++i]);
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    auto const floor = (fs::path(argv[0]).parent_path() / "bench_webview_floor").string();
    auto home = fs::temp_directory_path() / ("pellora-bench-home-" + std::to_string(getpid()));
    fs::create_directories(home);
    std::vector<std::string> const env = { "HOME=" + home.string(), "NO_AT_BRIDGE=1" };
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), env.begin(), env.end());
        return extra;
    };

    std::vector<Program> programs;
    programs.push_back({ "pellora", { PELLORA_BINARY }, with({ "PELLORA_LOG=debug" }), true,
        "[PAINT] first-contentful-paint at ", "[BRIDGE] answered" });
    for (auto const& other : before)
        programs.push_back({ fs::path(other).parent_path().filename().string(), { other },
            with({ "PELLORA_LOG=debug" }), true, "[PAINT] first-contentful-paint at ", "[BRIDGE] answered" });
    programs.push_back({ "web view floor", { floor }, with({}), false, "paint ", "answered" });
    programs.push_back({ "GTK floor", { floor, "--gtk" }, with({}), false, "paint ", "answered" });
    std::size_t const web_floor = programs.size() - 2;

    std::printf("%d rounds, processors: %s\n", rounds, affinity().c_str());
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int round = 0; round < rounds; ++round) {
        // The first round of each fills the home's caches; every round is counted, as users start often.
        std::printf("round %d:", round + 1);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            auto sample = measure(programs[p]);
            if (!sample)
                return 1;
            samples[p].push_back(*sample);
            std::printf(" | %s %.0f/%.0f ms %.1f MiB", programs[p].label.c_str(), sample->paint_ms,
                sample->answer_ms, sample->pss_mib);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    fs::remove_all(home);

    auto column = [&](std::size_t p, double Sample::*member) {
        std::vector<double> values;
        for (auto const& s : samples[p])
            values.push_back(s.*member);
        return values;
    };
    struct Figure {
        char const* name;
        double Sample::*member;
        char const* unit;
        double goal;
    };
    Figure const figures[] = {
        { "first contentful paint", &Sample::paint_ms, "ms", 1.25 },
        { "first answered command", &Sample::answer_ms, "ms", 1.2 },
        { "process tree PSS at idle", &Sample::pss_mib, "MiB", 1.15 },
    };
    std::printf(
        "\nmedians of %d rounds (± half the interquartile range); ratios against the web view floor\n",
        rounds);
    for (auto const& figure : figures) {
        std::printf("%s:\n", figure.name);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            auto const values = column(p, figure.member);
            double const m = median(values);
            std::printf("  %-15s %8.1f %-3s ±%3.0f%%", programs[p].label.c_str(), m, figure.unit,
                noise(values) * 100);
            if (p == web_floor) {
                std::printf("  (the floor)\n");
                continue;
            }
            // Ratio pair by pair within each round, then their median.
            std::vector<double> ratios;
            for (std::size_t r = 0; r < samples[p].size(); ++r)
                ratios.push_back(samples[p][r].*figure.member / (samples[web_floor][r].*figure.member));
            double const ratio = median(ratios);
            if (p + 1 == programs.size())
                std::printf("  ratio %.2f (the window without a web view)\n", ratio);
            else
                std::printf("  ratio %.2f, goal <= %.2f: %s\n", ratio, figure.goal,
                    ratio <= figure.goal ? "met" : "NOT MET");
        }
    }
    return 0;
}
