// Renaming 10,000 files of one folder in place through the batch rename's core (listing with identities,
// the checks, the journal, the no-replace renames in a safe order) and undoing the batch, side by side
// with the floors of the same work: `mv -n` in a shell loop (what a user would script) and a bare loop of
// rename(2) calls. A second batch shifts every number by one (IMG_00001 → IMG_00002 ...), a chain that
// must run from its free end. Each run makes its folder afresh (not timed). Prints the median of the runs.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench.h"
#include "core/rename/rename_batch.h"
#include "core/rename/rename_journal.h"
#include "core/rename/rename_listing.h"

namespace fs = std::filesystem;
using namespace pellora;
using namespace pellora::bench;

namespace {

constexpr int kFiles = 10000;
constexpr int kRuns = 5;

std::string photo(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05d.jpg", i);
    return name;
}

std::string trip(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Trip %05d.jpg", i);
    return name;
}

fs::path make_folder(fs::path const& top)
{
    fs::remove_all(top);
    fs::create_directories(top);
    int at = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 1; i <= kFiles; ++i)
        ::close(::openat(at, photo(i).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ::close(at);
    return top;
}

std::vector<RenameRequest> requests_for(fs::path const& folder, auto&& new_name)
{
    auto listing = list_folder_for_rename(folder);
    if (!listing) {
        std::fprintf(stderr, "%s\n", listing.error().c_str());
        std::exit(1);
    }
    std::vector<RenameRequest> requests;
    int i = 0;
    for (auto const& entry : listing->entries)
        requests.push_back({ entry.name, new_name(++i), entry.id });
    return requests;
}

void check(bool ok, char const* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

} // namespace

int main()
{
    ScratchFolder const scratch;
    fs::path const& base = scratch.path();
    auto const folder = base / "photos";
    auto const journal = rename_journal_file(base / "data");
    std::vector<double> core_plain, core_shift, core_undo, mv_loop, syscall_loop;

    for (int run = 0; run < kRuns; ++run) {
        make_folder(folder);
        RenameProgress progress;
        auto start = Clock::now();
        auto outcome = rename_batch(folder, requests_for(folder, trip), journal, progress);
        core_plain.push_back(ms_since(start));
        check(outcome && outcome->renamed.size() == kFiles, "the plain batch");
        start = Clock::now();
        auto undone = undo_last_rename(journal, progress);
        core_undo.push_back(ms_since(start));
        check(undone && undone->restored == kFiles, "the undo");

        start = Clock::now();
        auto shifted = rename_batch(
            folder, requests_for(folder, [](int i) { return photo(i + 1); }), journal, progress);
        core_shift.push_back(ms_since(start));
        check(shifted && shifted->renamed.size() == kFiles && fs::exists(folder / photo(kFiles + 1)),
            "the shift");
        check(undo_last_rename(journal, progress).has_value(), "the shift's undo");

        make_folder(folder);
        std::string const script = "cd '" + folder.string() + "' && for i in $(seq -f %05g 1 "
            + std::to_string(kFiles) + "); do mv -n \"IMG_$i.jpg\" \"Trip $i.jpg\"; done";
        start = Clock::now();
        check(std::system(script.c_str()) == 0, "the mv loop");
        mv_loop.push_back(ms_since(start));
        check(fs::exists(folder / trip(kFiles)), "the mv loop's result");

        make_folder(folder);
        start = Clock::now();
        int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 1; i <= kFiles; ++i)
            check(::renameat(at, photo(i).c_str(), at, trip(i).c_str()) == 0, "rename(2)");
        ::close(at);
        syscall_loop.push_back(ms_since(start));
    }

    std::printf("%d files, median of %d runs (ms):\n", kFiles, kRuns);
    std::printf("  Pellora rename_batch (list, check, journal, rename): %8.1f\n", median(core_plain));
    std::printf("  Pellora, every number shifted by one (a chain):      %8.1f\n", median(core_shift));
    std::printf("  Pellora undo of the batch:                           %8.1f\n", median(core_undo));
    std::printf("  mv -n in a shell loop:                               %8.1f  (Pellora %.2fx of it)\n",
        median(mv_loop), median(core_plain) / median(mv_loop));
    std::printf("  bare renameat(2) loop:                               %8.1f  (Pellora %.2fx of it)\n",
        median(syscall_loop), median(core_plain) / median(syscall_loop));
    return 0;
}
