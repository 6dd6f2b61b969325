// check_running_profiles, which the Profiles view runs every few seconds, over 1,100 listed profiles (a
// library of 1,000 and a Chrome-style data folder of 100, its lock held by a live process) while a few
// hundred processes run, beside the full scan it spares the window (list_profiles and
// list_all_source_profiles) and beside its floor: one `cat` of every /proc/<pid>/cmdline. Medians of
// several runs.
//
//   bench_check_running [RUNS]       (default 21)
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
#include "core/discovery/profile_source_store.h"
#include "core/managed/profiles_base_dir.h"
#include "platform/app_dirs.h"
#include "platform/host_name.h"

namespace fs = std::filesystem;
using namespace pellora;
using namespace pellora::bench;

namespace {

constexpr int kLibrary = 1000;
constexpr int kDataFolderProfiles = 100;
constexpr int kProcesses = 300;

// A process with the given arguments on its command line that waits, without a child of its own, until
// it is killed: a shell reading a pipe that never ends.
pid_t start_waiter(int input, std::vector<std::string> args)
{
    std::vector<std::string> argv = { "/bin/sh", "-c", "read line", "sh" };
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(input, 0);
        test::exec_program(argv);
    }
    return pid;
}

// The floor: one `cat` of every /proc/<pid>/cmdline.
double time_cat_cmdlines()
{
    std::vector<std::string> argv { "/bin/cat" };
    for (auto& file : process_cmdline_files())
        argv.push_back(std::move(file));
    return time_program(argv);
}

} // namespace

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    ScratchFolder const scratch;
    fs::path const& home = scratch.path();
    use_as_home(home);
    auto const folders = app_folders(platform::current_environment());

    std::vector<std::string> paths;
    auto const base = profiles_base_dir(folders);
    for (int i = 0; i < kLibrary; ++i) {
        auto const folder = base / ("profile-" + std::to_string(i));
        write_file(folder / ".profile-name", "Profile " + std::to_string(i));
        paths.push_back(folder.string());
    }
    auto const user_data = home / "Team";
    write_file(user_data / "Local State", "{}");
    for (int i = 0; i < kDataFolderProfiles; ++i) {
        auto const folder = user_data / ("Profile " + std::to_string(i));
        write_file(folder / "Preferences", "{}");
        paths.push_back(folder.string());
    }
    ProfileSourceStore store { profile_sources_file(folders.data), { user_data.string() } };
    if (!store.save())
        return 1;

    // Browsers on a profile of the data folder, the first of them holding its lock.
    int never[2];
    if (pipe(never) != 0)
        return 1;
    std::vector<pid_t> sleepers;
    for (int i = 0; i < kProcesses; ++i)
        sleepers.push_back(start_waiter(
            never[0], { "--user-data-dir=" + user_data.string(), "--profile-directory=Profile 3" }));
    fs::create_symlink(
        platform::host_name() + "-" + std::to_string(sleepers.front()), user_data / "SingletonLock");
    usleep(300 * 1000); // let every waiter reach its own command line

    AppState state;
    Dispatcher dispatcher(native_context(state, folders));
    json const arguments = { { "paths", paths } };
    std::size_t running = 0;
    auto const timed = [&](char const* command, json const& args) {
        auto const start = Clock::now();
        auto reply = run_call(*dispatcher.prepare(command, args));
        double const ms = ms_since(start);
        if (!reply)
            std::exit(2);
        if (std::string_view(command) == "check_running_profiles")
            running = reply->size();
        return ms;
    };
    auto const full_scan
        = [&] { return timed("list_profiles", nullptr) + timed("list_all_source_profiles", nullptr); };

    timed("check_running_profiles", arguments);
    full_scan();
    time_cat_cmdlines();
    std::vector<double> check, scan, floor;
    for (int run = 0; run < runs; ++run) {
        check.push_back(timed("check_running_profiles", arguments));
        scan.push_back(full_scan());
        floor.push_back(time_cat_cmdlines());
    }

    for (auto pid : sleepers) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    std::printf("check_running_profiles over %zu paths, %d processes: %.2f ms (median of %d; %zu running)\n",
        paths.size(), kProcesses, median(check), runs, running);
    std::printf("the full scan it spares (list_profiles + list_all_source_profiles): %.2f ms (%.1fx)\n",
        median(scan), median(scan) / median(check));
    std::printf("floor, cat of every /proc/<pid>/cmdline: %.2f ms (check is %.2fx the floor)\n",
        median(floor), median(check) / median(floor));
    return running == 1 ? 0 : 3;
}
