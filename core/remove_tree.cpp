#include "core/remove_tree.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/folder_walk.h"
#include "core/text.h"
#include "platform/folder_handle.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::FileIdentity;
using platform::UniqueFd;

namespace {

tl::unexpected<RemoveFailure> failed(int error)
{
    return tl::unexpected(RemoveFailure { false, errno_text(error) });
}

std::string mounted_text(fs::path const& path) { return "a file system is mounted at " + path_text(path); }

tl::unexpected<RemoveFailure> changed(fs::path const& path)
{
    return tl::unexpected(RemoveFailure { false, path_text(path) + " changed while it was being deleted" });
}

// Removes the empty folder `name` of `parent`, provided it is still the folder that was emptied; `shown`
// gives its path for the message.
template <class Shown>
Result<void> remove_emptied(
    int parent, std::string const& name, FileIdentity const& emptied, Shown const& shown)
{
    auto now = platform::identify_at(parent, name.c_str());
    if (!now)
        return errno == ENOENT ? Result<void> {} : fail(errno_text(errno));
    if (!now->same_file(emptied))
        return fail(path_text(shown()) + " changed while it was being deleted");
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return fail(errno_text(errno));
    return {};
}

// Walks the tree below the open folder `top`, stopping at the first folder on another mount. When
// `removing`, what is not a folder is removed as its folder is listed, and each folder once it has been
// emptied; `top` itself stays.
RemoveResult walk(int top, FileIdentity const& top_identity, fs::path const& shown, bool removing)
{
    bool mount_found = false;
    FolderVisitor visitor;
    visitor.doing = "deleted";
    visitor.enter = [&](int, int child, std::string const&, WalkPath const& at) -> Result<void> {
        auto identity = platform::identify(child);
        if (!identity)
            return fail(errno_text(errno));
        if (!identity->same_mount(top_identity)) {
            mount_found = true;
            return fail(mounted_text(at.path()));
        }
        return {};
    };
    if (removing) {
        visitor.file = [](int folder, std::string const& name, unsigned, WalkPath const& at) -> Result<void> {
            if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT)
                return {};
            if (errno != EISDIR)
                return fail(errno_text(errno));
            // Listed as a file but a folder by now: it goes the same way as the others.
            if (auto removed = remove_tree_at(folder, name, at.path()); !removed)
                return fail(removed.error().text);
            return {};
        };
        visitor.leave
            = [](int parent, std::string const& name, FileIdentity const& left, WalkPath const& at) {
                  return remove_emptied(parent, name, left, [&] { return at.path(); });
              };
    }
    if (auto walked = walk_folder(top, shown, visitor); !walked)
        return tl::unexpected(RemoveFailure { mount_found && !removing, walked.error() });
    return {};
}

} // namespace

RemoveResult remove_tree_at(int parent, std::string const& name, fs::path const& shown)
{
    auto top = platform::open_folder(parent, name.c_str());
    if (!top.valid()) {
        if (errno == ELOOP || errno == ENOTDIR)
            return changed(shown);
        return failed(errno);
    }
    auto const parent_identity = platform::identify(parent);
    if (!parent_identity)
        return failed(errno);
    auto const identity = platform::identify(top.get());
    if (!identity)
        return failed(errno);
    if (!identity->same_mount(*parent_identity))
        return tl::unexpected(RemoveFailure { true, mounted_text(shown) });
    // Everything is looked at before anything goes, so a mount deep inside refuses the whole removal.
    if (auto scanned = walk(top.get(), *identity, shown, false); !scanned)
        return scanned;
    if (auto emptied = walk(top.get(), *identity, shown, true); !emptied)
        return emptied;
    if (auto removed = remove_emptied(parent, name, *identity, [&] { return shown; }); !removed)
        return tl::unexpected(RemoveFailure { false, removed.error() });
    return {};
}

RemoveResult remove_tree(fs::path const& folder)
{
    std::vector<std::string> components;
    for (auto const& part : folder.relative_path()) {
        if (part == "." || part == "..")
            return failed(EINVAL);
        if (!part.empty())
            components.push_back(part.string());
    }
    if (!folder.is_absolute() || components.empty())
        return failed(EINVAL);
    auto at = platform::open_folder_for_lookup(AT_FDCWD, "/");
    if (!at.valid())
        return failed(errno);
    fs::path reached = "/";
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        reached /= components[i];
        auto next = platform::open_folder_for_lookup(at.get(), components[i].c_str());
        if (!next.valid()) {
            if (errno == ELOOP || errno == ENOTDIR)
                return changed(reached);
            return failed(errno);
        }
        at = std::move(next);
    }
    return remove_tree_at(at.get(), components.back(), folder);
}

} // namespace pellora
