// Deleting a used profile folder (a browser's cache-heavy tree: 200 folders of 50 files, 3 levels deep)
// through delete_source_profiles, side by side with the floor of the same work: `rm -rf` of an identical
// tree. Also a 2,100-level-deep tree, which only a removal with bounded descriptors can delete. Each run
// builds its trees afresh (not timed). The trees live in memory (/dev/shm where there is one), so the
// figures show the cost of the removal's own work rather than the disk's. Prints the median of several
// runs of each and the ratio.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench.h"
#include "core/discovery/delete_source_profiles.h"
#include "platform/app_dirs.h"

namespace fs = std::filesystem;
using namespace pellora;
using namespace pellora::bench;

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 50;
constexpr int kDeepLevels = 2100;
constexpr int kRuns = 9;

void make_file(int at, std::string const& name, std::size_t size)
{
    int fd = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::string const bytes(size, 'x');
    if (fd >= 0 && ::write(fd, bytes.data(), bytes.size()) < 0)
        std::perror("write");
    ::close(fd);
}

// Default/Cache/Cache_Data/<n>/<files>, as a browser leaves it, plus a few top-level files.
void make_profile(fs::path const& folder)
{
    fs::create_directories(folder / "Default/Cache/Cache_Data");
    int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    make_file(top, "Local State", 4096);
    ::close(top);
    for (int f = 0; f < kFolders; ++f) {
        auto const sub = folder / "Default/Cache/Cache_Data" / std::to_string(f);
        fs::create_directories(sub);
        int at = ::open(sub.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < kFilesPerFolder; ++i)
            make_file(at, "f_" + std::to_string(i), 512);
        ::close(at);
    }
}

double time_rm(fs::path const& folder) { return time_program({ "/bin/rm", "-rf", "--", folder.string() }); }

double time_ours(fs::path const& folder)
{
    auto const start = Clock::now();
    auto const messages
        = delete_source_profiles_impl({ folder.string() }, app_folders(platform::current_environment()), {});
    double const ms = ms_since(start);
    if (!messages.empty() || fs::exists(folder)) {
        std::fprintf(stderr, "not deleted: %s\n", messages.empty() ? "" : messages[0].c_str());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main()
{
    auto const memory = memory_folder();
    ScratchFolder const scratch(memory);
    fs::path const& home = scratch.path();
    use_as_home(home);

    std::vector<double> ours, floor, ours_deep, floor_deep;
    for (int run = 0; run < kRuns; ++run) {
        make_profile(home / "ours");
        make_profile(home / "floor");
        ours.push_back(time_ours(home / "ours"));
        floor.push_back(time_rm(home / "floor"));
        make_chain(home / "ours-deep", kDeepLevels, 16);
        make_chain(home / "floor-deep", kDeepLevels, 16);
        ours_deep.push_back(time_ours(home / "ours-deep"));
        floor_deep.push_back(time_rm(home / "floor-deep"));
    }

    std::printf("profile tree: %d folders of %d files, deep tree: %d levels, in %s, runs: %d\n", kFolders,
        kFilesPerFolder, kDeepLevels, memory.c_str(), kRuns);
    std::printf("delete_source_profiles  profile  median %8.2f ms   deep  median %8.2f ms\n", median(ours),
        median(ours_deep));
    std::printf("floor (rm -rf)          profile  median %8.2f ms   deep  median %8.2f ms\n", median(floor),
        median(floor_deep));
    double const ratio = median(ours) / median(floor), deep_ratio = median(ours_deep) / median(floor_deep);
    std::printf(
        "ratio                   profile         %8.2f        deep         %8.2f\n", ratio, deep_ratio);
    std::printf("goal: the deep tree within 2x of rm -rf: %s\n", deep_ratio <= 2.0 ? "met" : "NOT MET");
    return 0;
}
