// list_all_source_profiles over a fake home (the browsers' data folders, a profiles.ini with 50 profiles
// and source folders of 100 profiles each: 10 of them, then 50, for 1,000 and 5,000 profiles), side by side
// with its floor: one `find` command line that visits the same folders and tests the same marker files.
// Both are timed as processes, spawned and waited for, interleaved, median of several runs; the
// in-process time of the command is printed too. Goal: the own process within 1.2x of find.
//
//   bench_source_profiles [RUNS]       (default 15)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/bridge/dispatcher.h"
#include "core/bridge/startup.h"
#include "core/discovery/profile_source_store.h"
#include "platform/app_dirs.h"
#include "platform/browser_data_dirs.h"

// Measures by re-running its own executable: with --child, main answers the command once on
// standard output and exits, while the parent times such children against find. measure has to
// call make_scenario first, since that points HOME of this process at a temporary home, and both
// the in-process dispatcher and the spawned children take their folders from that environment. A
// failed setup step or child run ends the whole process with status 1, so no figure is printed
// from a run that failed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace pellora;

// Creates the missing parent folders, so callers can name a file deep in a tree that does not
// exist yet. The default content is an empty JSON object.
void write(fs::path const& file, std::string const& content = "{}")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

struct Scenario {
    fs::path home;
    std::vector<fs::path> roots; // every folder discovery starts from, for the floor
    std::size_t chrome_dirs = 0;
};

Scenario make_scenario(int sources)
{
    // mkdtemp overwrites the six X's in place, so from then on this string holds the real path of
    // the folder.
    std::string pattern = (fs::temp_directory_path() / "pellora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::exit(1);
    Scenario s { pattern, {} };
    // The overwrite flag matters in the second scenario, when HOME still names the home of the
    // first one.
    setenv("HOME", pattern.c_str(), 1);
    // Set XDG variables take precedence over the defaults below HOME and could lead out of the
    // temporary home. Both changes come before current_environment so that env reflects them.
    for (auto const* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        unsetenv(name);
    auto const env = platform::current_environment();

    for (auto const& dir : platform::chrome_data_dirs(env)) {
        write(dir.folder / "Local State");
        for (auto const* profile : { "Default", "Profile 1", "Profile 2" }) {
            write(dir.folder / profile / "Preferences");
            write(dir.folder / profile / "History", "");
            write(dir.folder / profile / "Web Data", "");
        }
        // These two come on top of the three profiles per folder in the printed scenario, and find
        // matches their Preferences as well.
        write(dir.folder / "System Profile/Preferences");
        write(dir.folder / "Guest Profile/Preferences");
        fs::create_directories(dir.folder / "Crashpad");
        s.roots.push_back(dir.folder);
        ++s.chrome_dirs;
    }

    auto const firefox = platform::firefox_family_dirs(env).front().folder;
    std::string ini = "[General]\nStartWithLastProfile=1\nVersion=2\n\n";
    for (int i = 0; i < 50; ++i) {
        auto const name = "p" + std::to_string(i) + ".default";
        // IsRelative=1 makes Path relative to the folder of profiles.ini: i = 7 gives [Profile7]
        // with Path=p7.default, the folder filled in this same pass.
        ini += "[Profile" + std::to_string(i) + "]\nName=" + name + "\nIsRelative=1\nPath=" + name + "\n\n";
        write(firefox / name / "prefs.js", "");
        write(firefox / name / "places.sqlite", "");
    }
    write(firefox / "profiles.ini", ini + "[Install4F96D1932A9F858E]\nDefault=p0.default\nLocked=1\n");
    s.roots.push_back(firefox);

    ProfileSourceStore store { profile_sources_file(app_folders(env).data), {} };
    for (int source = 0; source < sources; ++source) {
        auto const folder = s.home / "sources" / ("set" + std::to_string(source));
        for (int i = 0; i < 100; ++i) {
            auto const profile = folder / ("profile-" + std::to_string(i));
            // Mixes three layouts: of 100 profiles, 34 have Default/Preferences, 33 prefs.js and
            // 33 the .profile-meta.json and .profile-name pair.
            switch (i % 3) {
            case 0:
                write(profile / "Default/Preferences");
                write(profile / "Local State");
                break;
            case 1:
                write(profile / "prefs.js", "");
                write(profile / "times.json");
                break;
            default:
                write(profile / ".profile-meta.json", R"({"browser": "brave", "tags": []})");
                write(profile / ".profile-name", "Profile " + std::to_string(i) + "\n");
                break;
            }
        }
        store.sources.push_back(folder.string());
        s.roots.push_back(folder);
    }
    // The children are separate processes, so the source list has to be on disk before one starts.
    if (!store.save())
        std::exit(1);
    return s;
}

double ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Spawns the program with its output sent to /dev/null and waits for it; milliseconds from spawn to exit.
double time_process(std::vector<std::string> const& argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected; error messages of the child stay visible.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (auto const& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    auto const start = std::chrono::steady_clock::now();
    pid_t pid;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        std::exit(1);
    int status = 0;
    waitpid(pid, &status, 0);
    auto const elapsed = ms_since(start);
    posix_spawn_file_actions_destroy(&actions);
    // find also exits with an error when a starting folder is missing, so every root has to exist.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return elapsed;
}

// What `pellora invoke list_all_source_profiles` does, without the desktop shell's libraries.
int run_command(bool print)
{
    auto folders = app_folders(platform::current_environment());
    auto state = load_app_state(folders);
    // The state is loaded first because folders is moved away here.
    Dispatcher dispatcher(native_context(*state, std::move(folders)));
    auto call = dispatcher.prepare("list_all_source_profiles", nullptr);
    auto reply = call ? run_call(*call) : Result<json>(fail(call.error()));
    if (!reply)
        return 1;
    // Invalid UTF-8, possible in Linux file names, is replaced; the default handler would throw.
    auto const text = reply->dump(-1, ' ', false, json::error_handler_t::replace);
    if (print)
        std::fwrite(text.data(), 1, text.size(), stdout);
    // An empty list counts as failure, so time_process stops the benchmark instead of timing a
    // scan that found nothing.
    return reply->size() > 0 ? 0 : 1;
}

// Sorts its own copy, leaving the caller's order alone. Needs at least one value; for an even
// count it takes the upper middle, index 2 of 4.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int measure(int sources, int runs)
{
    auto const scenario = make_scenario(sources);
    auto const self = fs::canonical("/proc/self/exe").string();
    std::vector<std::string> floor = { "/usr/bin/find" };
    for (auto const& root : scenario.roots)
        floor.push_back(root.string());
    // Depth 3 is just enough for profile-0/Default/Preferences below a source folder. The
    // parentheses make -print apply to every name; without them it would bind to the last one
    // only.
    for (auto const* word : { "-mindepth", "1", "-maxdepth", "3", "(", "-name", "Preferences", "-o", "-name",
             "Web Data", "-o", "-name", "prefs.js", "-o", "-name", ".profile-meta.json", "-o", "-name",
             ".profile-name", "-o", "-name", "profiles.ini", ")", "-print" })
        floor.emplace_back(word);

    auto folders = app_folders(platform::current_environment());
    auto state = load_app_state(folders);
    Dispatcher dispatcher(native_context(*state, std::move(folders)));
    auto call = dispatcher.prepare("list_all_source_profiles", nullptr);
    std::size_t const found = run_call(*call)->size();

    // Warm the page cache and the dynamic loader once before measuring.
    (void)time_process(floor);
    (void)time_process({ self, "--child" });
    std::vector<double> in_process, own_process, find_times, ratios;
    for (int i = 0; i < runs; ++i) {
        find_times.push_back(time_process(floor));
        own_process.push_back(time_process({ self, "--child" }));
        // Divides the two neighbouring runs of one round, so a slow moment tends to affect both
        // sides. The goal is judged on the median of these ratios, not on the ratio of the
        // medians.
        ratios.push_back(own_process.back() / find_times.back());
        // Covers the call and its serialisation, but not loading the state, which each child does
        // again.
        auto const start = std::chrono::steady_clock::now();
        auto reply = run_call(*call);
        auto text = reply->dump(-1, ' ', false, json::error_handler_t::replace);
        in_process.push_back(ms_since(start));
    }

    std::printf("scenario: %zu Chrome-style data folders x 3 profiles, profiles.ini with 50 profiles, "
                "%d source folders x 100 profiles; %zu profiles found\n",
        scenario.chrome_dirs, sources, found);
    std::printf(
        "list_all_source_profiles, own process   %8.2f ms (median of %d)\n", median(own_process), runs);
    std::printf("list_all_source_profiles, in process    %8.2f ms\n", median(in_process));
    std::printf("floor: one find over the same folders   %8.2f ms\n", median(find_times));
    double const ratio = median(ratios);
    std::printf("ratio own process / floor               %8.2f  goal <= 1.20: %s\n", ratio,
        ratio <= 1.2 ? "met" : "NOT MET");
    std::printf("ratio in process / floor                %8.2f\n\n", median(in_process) / median(find_times));

    std::error_code ec;
    // With an error code, a failed clean-up does not throw after the figures are printed.
    fs::remove_all(scenario.home, ec);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--child")
        return run_command(true);
    // atoi gives 0 for text that is no number, which then becomes 3 runs.
    int const runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    for (int const sources : { 10, 50 }) {
        if (measure(sources, runs) != 0)
            return 1;
    }
    return 0;
}
