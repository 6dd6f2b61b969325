// list_profiles over a library of 1,000 profiles (half with metadata) while a few hundred processes with
// long command lines run, side by side with the floor of the same reading: one `cat` over the same name
// and metadata files and every /proc/<pid>/cmdline. Prints the median of several runs of each and the ratio.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/support/bench.h"
#include "core/bridge/app_state.h"
#include "core/bridge/dispatcher.h"
#include "core/log.h"
#include "core/managed/profiles_base_dir.h"
#include "core/profile/metadata_text.h"
#include "core/profile/scanner.h"
#include "platform/app_dirs.h"

namespace fs = std::filesystem;
using namespace pellora;
using namespace pellora::bench;

namespace {

constexpr int kProfiles = 1000;
constexpr int kProcesses = 300;
constexpr int kRunning = 10; // processes that run a browser on one of the profiles
constexpr int kRuns = 21;

std::string profile_id(int i)
{
    char id[40];
    std::snprintf(id, sizeof id, "%08x-1f2e-4d3c-8b4a-%012x", 0x5eed0000 + i, 0xabc000 + i);
    return id;
}

// A record such as a used profile carries.
ProfileMetadata sample_metadata(int i)
{
    ProfileMetadata m;
    m.browser = i % 3 == 0 ? "firefox" : "chrome";
    m.created_at = "2025-01-02T03:04:05.123456789+00:00";
    m.last_opened = "2025-02-03T04:05:06+00:00";
    m.notes = "Work account " + std::to_string(i) + ", used for the staging dashboards";
    m.tags = std::vector<std::string> { "work", "staging", "team-" + std::to_string(i % 7) };
    m.color = "#3b82f6";
    m.launch_count = static_cast<std::uint32_t>(i);
    m.is_pinned = i % 2 == 0;
    m.fingerprint_screen_pixel_ratio = 2.0;
    return m;
}

// A sleep whose command line is `argv` (the first of them standing where its name would).
pid_t start_sleeper(std::vector<std::string> const& argv)
{
    pid_t pid = fork();
    if (pid == 0)
        test::exec_program(argv, "/bin/sleep");
    return pid;
}

// The floor: one `cat` that reads every file named, its output thrown away.
double time_cat(std::vector<std::string> const& files)
{
    std::vector<std::string> argv { "/bin/cat" };
    argv.insert(argv.end(), files.begin(), files.end());
    return time_program(argv);
}

} // namespace

int main()
{
    log::init_from_environment(); // PELLORA_LOG=debug shows the scan's own step timings
    ScratchFolder const scratch;
    use_as_home(scratch.path());
    auto const folders = app_folders(platform::current_environment());
    auto const base = profiles_base_dir(folders);

    std::vector<std::string> floor_files;
    for (int i = 0; i < kProfiles; ++i) {
        auto const folder = base / profile_id(i);
        write_file(folder / ".profile-name", "Profile " + std::to_string(i));
        floor_files.push_back((folder / ".profile-name").string());
        if (i % 2 == 0) {
            write_file(folder / ".profile-meta.json", metadata_pretty_text(sample_metadata(i)).value());
            floor_files.push_back((folder / ".profile-meta.json").string());
        }
    }

    // Browser-like command lines: a long first argument, then durations sleep adds up.
    std::string filler = "/usr/lib/chromium/chromium --type=renderer --crashpad-handler-pid=4242 "
                         "--enable-crash-reporter=,Debian --change-stack-guard-on-fork=enable "
                         "--lang=en-US --num-raster-threads=2 --enable-main-frame-before-activation "
                         "--renderer-client-id=7 --time-ticks-at-unix-epoch=-1700000000000000 "
                         "--launch-time-ticks=123456789 --shared-files=v8_context_snapshot_data:100 "
                         "--field-trial-handle=3,i,1234567890123456789,9876543210987654321,262144 "
                         "--variations-seed-version";
    std::vector<pid_t> sleepers;
    for (int i = 0; i < kProcesses; ++i) {
        std::string first = i < kRunning ? "--user-data-dir=" + (base / profile_id(i * 7)).string() : filler;
        sleepers.push_back(
            start_sleeper({ first, "600", "0.000000000000000000000000000000", "0.0000000000000000000" }));
    }
    usleep(300 * 1000); // let every sleeper reach its own command line

    AppState state;
    Dispatcher dispatcher(native_context(state, folders));
    std::size_t listed = 0;
    // The whole command as the window runs it: dispatch, scan, metadata, process table, JSON text.
    auto run_list_profiles = [&] {
        auto const start = Clock::now();
        auto reply = run_call(*dispatcher.prepare("list_profiles", nullptr));
        auto const text = reply->dump();
        double const ms = ms_since(start);
        listed = reply->size();
        return text.empty() ? -1.0 : ms;
    };

    // Warm the caches for both sides alike.
    auto files = floor_files;
    auto cmdlines = process_cmdline_files();
    files.insert(files.end(), cmdlines.begin(), cmdlines.end());
    run_list_profiles();
    time_cat(files);

    std::vector<double> ours, floor;
    for (int run = 0; run < kRuns; ++run) {
        ours.push_back(run_list_profiles());
        auto all = floor_files;
        auto current = process_cmdline_files();
        all.insert(all.end(), current.begin(), current.end());
        floor.push_back(time_cat(all));
    }

    // A check that the process table was really read: the scan sees the browsers' profiles as running.
    auto infos = scan_profiles_with_metadata(base.string());
    auto const running
        = std::count_if(infos->begin(), infos->end(), [](auto const& info) { return info.is_running; });

    double const a = median(ours), b = median(floor);
    std::printf("profiles listed: %zu (%d with metadata, %ld running), processes: %zu, runs: %d\n", listed,
        kProfiles / 2, static_cast<long>(running), cmdlines.size(), kRuns);
    std::printf("list_profiles       median %8.2f ms\n", a);
    std::printf("floor (one cat)     median %8.2f ms  (%zu files)\n", b, files.size());
    std::printf("ratio               %8.2f\n", a / b);

    for (auto pid : sleepers)
        kill(pid, SIGKILL);
    for (auto pid : sleepers)
        waitpid(pid, nullptr, 0);
    return 0;
}
