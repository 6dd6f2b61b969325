/*
 * Adds up file lengths during one walk of a folder tree and returns whatever total was reached; a
 * folder that cannot be opened gives 0, the same answer as an empty one.
 */
#include "core/profile/dir_size.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/folder_walk.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

std::uint64_t dir_size_bytes(fs::path const& dir)
{
    platform::UniqueFd top(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        return 0;
    std::uint64_t total = 0;
    FolderVisitor visitor;
    visitor.skip_unreadable = true;
    visitor.file = [&](int folder, std::string const& name, unsigned type, WalkPath const&) -> Result<void> {
        struct stat info { };
        // A file that vanished after the walk listed it makes fstatat fail and adds nothing.
        if (type != S_IFLNK && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            total += static_cast<std::uint64_t>(info.st_size);
        return {};
    };
    // What could be read before a folder changed under the walk is the answer.
    (void)walk_folder(top.get(), dir, visitor);
    return total;
}

} // namespace pellora
