#include "core/files/folder_size.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/files/folder_walk.h"
#include "core/text.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// Adds up the files below the open folder `top`; `stopped` (when given) is asked before each entry and
// ends the walk. What could be read before a folder changed under the walk, or the stop, is the answer.
std::uint64_t add_up(int top, fs::path const& shown, bool stay_on_mount, std::function<bool()> const& stopped)
{
    std::uint64_t total = 0;
    auto const go_on = [&]() -> Result<void> {
        if (stopped && stopped())
            return fail("stopped");
        return {};
    };
    FolderVisitor visitor;
    visitor.skip_unreadable = true;
    visitor.stay_on_mount = stay_on_mount;
    visitor.file = [&](int folder, std::string const& name, unsigned type, WalkPath const&) -> Result<void> {
        struct stat info { };
        if (type != S_IFLNK && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            total += static_cast<std::uint64_t>(info.st_size);
        return go_on();
    };
    visitor.enter = [&](int, int, std::string const&, WalkPath const&) { return go_on(); };
    (void)walk_folder(top, shown, visitor);
    return total;
}

} // namespace

std::uint64_t dir_size_bytes(fs::path const& dir)
{
    platform::UniqueFd top(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        return 0;
    return add_up(top.get(), dir, false, {});
}

Result<std::optional<std::uint64_t>> measure_folder_size(
    fs::path const& folder, std::atomic<bool> const& stop)
{
    platform::UniqueFd top(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        return fail("Failed to measure " + path_text(folder) + ": " + errno_text(errno));
    auto const total = add_up(top.get(), folder, true, [&] { return stop.load(std::memory_order_relaxed); });
    if (stop.load())
        return std::optional<std::uint64_t> {};
    return std::optional<std::uint64_t>(total);
}

} // namespace pellora
