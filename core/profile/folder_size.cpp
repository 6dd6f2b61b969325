/*
 * Sums the file lengths below a folder while another thread may call the work off through `stop`.
 * The flag is looked at after each file and at each folder entered, and the callbacks answer with
 * a failure to break off the walk. A stopped measurement gives no number, not a partial one.
 */
#include "core/profile/folder_size.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/folder_walk.h"
#include "core/text.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

Result<std::optional<std::uint64_t>> measure_folder_size(
    fs::path const& folder, std::atomic<bool> const& stop)
{
    platform::UniqueFd top(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        return fail("Failed to measure " + path_text(folder) + ": " + errno_text(errno));
    std::uint64_t total = 0;
    bool stopped = false;
    auto const check_stop = [&]() -> Result<void> {
        if (stop.load(std::memory_order_relaxed)) {
            stopped = true;
            // This text never reaches the caller: the walk's result is discarded and `stopped`
            // carries the reason.
            return fail("stopped");
        }
        return {};
    };
    FolderVisitor visitor;
    visitor.skip_unreadable = true;
    visitor.stay_on_mount = true;
    visitor.file = [&](int at, std::string const& name, unsigned type, WalkPath const&) -> Result<void> {
        struct stat info { };
        if (type != S_IFLNK && ::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            total += static_cast<std::uint64_t>(info.st_size);
        return check_stop();
    };
    visitor.enter = [&](int, int, std::string const&, WalkPath const&) { return check_stop(); };
    // A folder that changed under the walk ends it; what was counted until then is the answer.
    (void)walk_folder(top.get(), folder, visitor);
    // The flag is read once more because it may be set after the last callback.
    if (stopped || stop.load())
        return std::optional<std::uint64_t> {};
    return std::optional<std::uint64_t>(total);
}

} // namespace pellora
