#include "core/remove_tree.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "core/text.h"
#include "platform/folder_handle.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::FileIdentity;
using platform::UniqueFd;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

tl::unexpected<RemoveFailure> failed(int error)
{
    return tl::unexpected(RemoveFailure { false, errno_text(error) });
}

tl::unexpected<RemoveFailure> mounted(fs::path const& path, bool refused)
{
    return tl::unexpected(RemoveFailure { refused, "a file system is mounted at " + path_text(path) });
}

tl::unexpected<RemoveFailure> changed(fs::path const& path)
{
    return tl::unexpected(RemoveFailure { false, path_text(path) + " changed while it was being deleted" });
}

struct Entry {
    std::string name;
    bool folder;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The entries of the open folder, each marked whether it is a folder (a link to one is not). Fails with
// errno.
tl::expected<std::vector<Entry>, int> list_entries(int folder)
{
    // A descriptor of its own: the stream's reading position is not shared with `folder`.
    UniqueFd own(::openat(folder, ".", kFolderFlags));
    if (!own.valid())
        return tl::unexpected(errno);
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(own.get()));
    if (!dir)
        return tl::unexpected(errno);
    (void)own.release();
    std::vector<Entry> entries;
    for (;;) {
        errno = 0;
        dirent const* entry = ::readdir(dir.get());
        if (!entry)
            break;
        std::string_view const name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool folder_entry = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            auto identity = platform::identify_at(folder, entry->d_name);
            folder_entry = identity && identity->is_folder;
        }
        entries.push_back({ std::string(name), folder_entry });
    }
    if (errno != 0)
        return tl::unexpected(errno);
    return entries;
}

// Removes the empty folder `name` of `parent`, provided it is still the folder that was emptied.
RemoveResult remove_emptied(
    int parent, std::string const& name, FileIdentity const& emptied, fs::path const& shown)
{
    auto now = platform::identify_at(parent, name.c_str());
    if (!now)
        return errno == ENOENT ? RemoveResult {} : failed(errno);
    if (!now->same_file(emptied))
        return changed(shown);
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return failed(errno);
    return {};
}

// One folder on the way down: who it is, its name in its parent and the subfolders still to visit.
struct Level {
    FileIdentity identity;
    std::string name;
    std::vector<std::string> subfolders;
};

// Walks the tree below the open folder `top` depth first. Only the folder being visited is held open
// (and, for a moment, its child or parent): the way back up goes through "..", trusted only while it is
// still the folder the walk came from, so a deep tree costs memory for names, never descriptors. Stops at
// the first folder on another mount than `top`. When `removing`, what is not a folder is removed as its
// folder is listed, and each folder once it has been emptied; `top` itself stays.
RemoveResult walk(int top, FileIdentity const& top_identity, fs::path const& shown, bool removing)
{
    UniqueFd current(::openat(top, ".", kFolderFlags));
    if (!current.valid())
        return failed(errno);
    std::vector<Level> levels;
    auto here = [&] {
        fs::path path = shown;
        for (std::size_t i = 1; i < levels.size(); ++i)
            path /= levels[i].name;
        return path;
    };
    auto enter = [&](FileIdentity const& identity, std::string name) -> RemoveResult {
        auto entries = list_entries(current.get());
        if (!entries)
            return failed(entries.error());
        Level level { identity, std::move(name), {} };
        for (auto& entry : *entries) {
            if (!entry.folder) {
                if (!removing || ::unlinkat(current.get(), entry.name.c_str(), 0) == 0 || errno == ENOENT)
                    continue;
                // Listed as a file but a folder by now: visit it like the others.
                if (errno != EISDIR)
                    return failed(errno);
            }
            level.subfolders.push_back(std::move(entry.name));
        }
        levels.push_back(std::move(level));
        return {};
    };

    if (auto entered = enter(top_identity, {}); !entered)
        return entered;
    for (;;) {
        if (!levels.back().subfolders.empty()) {
            std::string name = std::move(levels.back().subfolders.back());
            levels.back().subfolders.pop_back();
            UniqueFd child(::openat(current.get(), name.c_str(), kFolderFlags));
            if (!child.valid()) {
                if (errno == ENOENT)
                    continue;
                if (errno == ELOOP || errno == ENOTDIR)
                    return changed(here() / name);
                return failed(errno);
            }
            auto identity = platform::identify(child.get());
            if (!identity)
                return failed(errno);
            if (!identity->same_mount(top_identity))
                return mounted(here() / name, !removing);
            current = std::move(child);
            if (auto entered = enter(*identity, std::move(name)); !entered)
                return entered;
            continue;
        }
        if (levels.size() == 1)
            return {};
        UniqueFd parent(::openat(current.get(), "..", kFolderFlags));
        if (!parent.valid())
            return failed(errno);
        auto parent_identity = platform::identify(parent.get());
        if (!parent_identity)
            return failed(errno);
        if (!parent_identity->same_file(levels[levels.size() - 2].identity))
            return changed(here());
        if (removing) {
            if (auto removed
                = remove_emptied(parent.get(), levels.back().name, levels.back().identity, here());
                !removed)
                return removed;
        }
        levels.pop_back();
        current = std::move(parent);
    }
}

} // namespace

RemoveResult remove_tree_at(int parent, std::string const& name, fs::path const& shown)
{
    UniqueFd top(::openat(parent, name.c_str(), kFolderFlags));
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
        return mounted(shown, true);
    // Everything is looked at before anything goes, so a mount deep inside refuses the whole removal.
    if (auto scanned = walk(top.get(), *identity, shown, false); !scanned)
        return scanned;
    if (auto emptied = walk(top.get(), *identity, shown, true); !emptied)
        return emptied;
    return remove_emptied(parent, name, *identity, shown);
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
    UniqueFd at(platform::open_folder_for_lookup(AT_FDCWD, "/"));
    if (!at.valid())
        return failed(errno);
    fs::path reached = "/";
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        reached /= components[i];
        UniqueFd next(platform::open_folder_for_lookup(at.get(), components[i].c_str()));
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
