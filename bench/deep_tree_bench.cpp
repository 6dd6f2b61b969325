// Sizing and deleting a chain of folders d/d/d/... 1,000, 8,000 and 20,000 levels deep (each level holding
// a one-byte file) through measure_profile_size's walk and delete_source_profiles, side by side with the
// floor of the same work: `du -s` and `rm -rf` of an identical tree. Each operation runs in a child of its
// own, so its peak memory (maximum resident set) is its own; the child's address space is capped (4 GiB
// unless PELLORA_BENCH_CAP_MIB says otherwise) so that a walk whose memory grows with the square of the
// depth stops with "over the cap" instead of taking the machine's memory. The trees live in memory
// (/dev/shm where there is one) and are built afresh for every run (not timed). Prints the median time of
// a few runs and the largest peak memory of each.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/support/bench.h"
#include "core/discovery/delete_source_profiles.h"
#include "core/files/folder_size.h"
#include "platform/app_dirs.h"

namespace fs = std::filesystem;
using namespace pellora;
using namespace pellora::bench;

namespace {

constexpr int kDepths[] = { 1000, 8000, 20000 };
constexpr int kRuns = 3;

struct Figure {
    double ms = 0;
    long peak_kib = 0;
    bool failed = false;
};

rlim_t address_cap()
{
    char const* mib = std::getenv("PELLORA_BENCH_CAP_MIB");
    return static_cast<rlim_t>(mib ? std::atoll(mib) : 4096) << 20;
}

// Runs `work` in a child (exit status 0 for success) and measures it from the parent: wall time and the
// child's own peak resident memory.
template <class Work> Figure measure(Work work)
{
    auto const start = Clock::now();
    pid_t const pid = fork();
    if (pid == 0) {
        rlimit const cap { address_cap(), address_cap() };
        ::setrlimit(RLIMIT_AS, &cap);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    Figure figure;
    figure.ms = ms_since(start);
    figure.peak_kib = usage.ru_maxrss;
    figure.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    return figure;
}

// In measure's child: becomes the tool, its output thrown away.
[[noreturn]] void run_tool(std::vector<std::string> const& argv)
{
    int const null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    test::exec_program(argv);
}

Figure size_ours(fs::path const& top)
{
    return measure([&] {
        std::atomic<bool> const stop { false };
        auto size = measure_folder_size(top, stop);
        return size && *size && **size > 0;
    });
}

Figure size_floor(fs::path const& top)
{
    return measure([&]() -> bool { run_tool({ "/usr/bin/du", "-s", top.string() }); });
}

Figure delete_ours(fs::path const& top)
{
    auto figure = measure([&] {
        auto const messages
            = delete_source_profiles_impl({ top.string() }, app_folders(platform::current_environment()), {});
        if (!messages.empty())
            std::fprintf(stderr, "not deleted: %s\n", messages[0].c_str());
        return messages.empty();
    });
    std::error_code ec;
    figure.failed = figure.failed || fs::exists(fs::symlink_status(top, ec));
    return figure;
}

Figure delete_floor(fs::path const& top)
{
    return measure([&]() -> bool { run_tool({ "/bin/rm", "-rf", "--", top.string() }); });
}

struct Summary {
    std::vector<double> ms;
    long peak_kib = 0;
    bool failed = false;

    void add(Figure const& figure)
    {
        ms.push_back(figure.ms);
        peak_kib = std::max(peak_kib, figure.peak_kib);
        failed = failed || figure.failed;
    }

    [[nodiscard]] std::string text() const
    {
        char line[96];
        if (failed)
            std::snprintf(line, sizeof line, "%10s   over the %lld MiB cap", "failed",
                static_cast<long long>(address_cap() >> 20));
        else
            std::snprintf(
                line, sizeof line, "%8.1f ms  %9.1f MiB", median(ms), static_cast<double>(peak_kib) / 1024.0);
        return line;
    }
};

// Removes what a failed delete left, through the floor's own tool.
void clear(fs::path const& top)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(top, ec)))
        (void)delete_floor(top);
}

} // namespace

int main()
{
    auto const memory = memory_folder();
    ScratchFolder const scratch(memory);
    fs::path const& home = scratch.path();
    // The trees lie in the home folder, where delete_source_profiles may delete.
    use_as_home(home);

    std::printf("chains of folders with a one-byte file per level, in %s, runs: %d, median time and peak "
                "memory (max RSS)\n",
        memory.c_str(), kRuns);
    std::printf("%-8s %-28s %-28s %-28s %-28s\n", "levels", "size (measure_profile_size)", "du -s",
        "delete (delete_source_prof.)", "rm -rf");
    for (int const depth : kDepths) {
        Summary size, du, ours, rm;
        auto const tree = home / "tree";
        for (int run = 0; run < kRuns; ++run) {
            make_chain(tree, depth, 1);
            size.add(size_ours(tree));
            du.add(size_floor(tree));
            ours.add(delete_ours(tree));
            clear(tree);
            make_chain(tree, depth, 1);
            rm.add(delete_floor(tree));
            clear(tree);
        }
        std::printf("%-8d %-28s %-28s %-28s %-28s\n", depth, size.text().c_str(), du.text().c_str(),
            ours.text().c_str(), rm.text().c_str());
        std::fflush(stdout);
    }
    clear(home);
    return 0;
}
