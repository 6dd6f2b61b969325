/*
 * Lists a folder and walks a whole tree with a loop instead of recursion. walk_folder reads a
 * folder in full through list_folder before acting on it, hands what is not a folder to the
 * visitor and stacks the subfolders in a Level. Two stacks carry the state: levels has an entry
 * for each folder from the top to the current one, names the same without the top, so levels is
 * one longer at the head of the loop. Paths for the visitor and for messages are read from names,
 * so it must match the place being reported.
 */
#include "core/folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "core/text.h"
#include "platform/folder_handle.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::FileIdentity;
using platform::UniqueFd;

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Gives the same S_IF bits that st_mode holds, so a type from the listing and one from fstatat
// compare alike. 0 means the listing did not tell the type, and list_folder then asks for it.
unsigned type_of(unsigned char d_type)
{
    switch (d_type) {
    case DT_DIR:
        return S_IFDIR;
    case DT_REG:
        return S_IFREG;
    case DT_LNK:
        return S_IFLNK;
    case DT_FIFO:
        return S_IFIFO;
    case DT_SOCK:
        return S_IFSOCK;
    case DT_CHR:
        return S_IFCHR;
    case DT_BLK:
        return S_IFBLK;
    default:
        return 0;
    }
}

} // namespace

Result<std::vector<FolderEntry>> list_folder(int folder)
{
    // A descriptor of its own: the stream's reading position is not shared with `folder`.
    auto own = platform::open_folder(folder, ".");
    if (!own.valid())
        return fail(errno_text(errno));
    // fdopendir takes the descriptor over only when it succeeds. Until then own closes it; the
    // release() after the check keeps it from being closed twice, since closedir closes it too.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(own.get()));
    if (!dir)
        return fail(errno_text(errno));
    (void)own.release();
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on each turn because the fstatat below may have left ENOENT in it.
        errno = 0;
        dirent const* entry = ::readdir(dir.get());
        if (!entry)
            break;
        std::string_view const name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        auto type = type_of(entry->d_type);
        if (type == 0) {
            struct stat info { };
            // Without AT_SYMLINK_NOFOLLOW a link to a folder would be listed as a folder, and the
            // walk would try to go down into it.
            if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone since it was listed
                return fail(errno_text(errno));
            }
            type = info.st_mode & S_IFMT;
        }
        entries.push_back({ std::string(name), type });
    }
    if (errno != 0)
        return fail(errno_text(errno));
    return entries;
}

fs::path WalkPath::path() const
{
    fs::path path = *m_top;
    for (auto const& folder : *m_folders)
        path /= folder;
    // An empty name stands for the folder the walk is in. Appending it anyway would add a
    // separator at the end of the path.
    if (!m_name.empty())
        path /= m_name;
    return path;
}

namespace {

Result<void> changed(WalkPath const& at, std::string_view doing)
{
    return fail(path_text(at.path()) + " changed while it was being " + std::string(doing));
}

// One folder on the way down: who it is and the subfolders still to visit (the next one last). Its name is
// kept beside it, in the list of names a WalkPath reads.
struct Level {
    FileIdentity identity;
    std::vector<std::string> subfolders;
};

} // namespace

Result<void> walk_folder(int top, fs::path const& shown, FolderVisitor const& visitor)
{
    // current is replaced at each step down or up, so the walk starts with a descriptor of its own
    // and leaves the caller's top open.
    auto current = platform::open_folder(top, ".");
    if (!current.valid())
        return fail(errno_text(errno));
    auto const top_identity = platform::identify(current.get());
    if (!top_identity)
        return fail(errno_text(errno));
    auto top_entries = list_folder(current.get());
    if (!top_entries)
        return fail(top_entries.error());

    std::vector<Level> levels;
    // The names of the folders from the top down to the one being visited (the top folder has none).
    std::vector<std::string> names;
    // Takes the listed entries of `current`: files go to the visitor now, subfolders wait their turn.
    auto visit = [&](FileIdentity const& identity, std::vector<FolderEntry>& entries) -> Result<void> {
        Level level { identity, {} };
        for (auto& entry : entries) {
            if (entry.type == S_IFDIR) {
                level.subfolders.push_back(std::move(entry.name));
                continue;
            }
            if (visitor.file) {
                if (auto done
                    = visitor.file(current.get(), entry.name, entry.type, { shown, names, entry.name });
                    !done)
                    return done;
            }
        }
        // Subfolders are taken from the back, so the list is reversed to visit them in listing
        // order: a, b, c is stored as c, b, a, and pop_back gives a first.
        std::reverse(level.subfolders.begin(), level.subfolders.end());
        levels.push_back(std::move(level));
        return {};
    };

    if (auto visited = visit(*top_identity, *top_entries); !visited)
        return visited;
    for (;;) {
        if (!levels.back().subfolders.empty()) {
            std::string name = std::move(levels.back().subfolders.back());
            levels.back().subfolders.pop_back();
            WalkPath const at { shown, names, name };
            auto child = platform::open_folder(current.get(), name.c_str());
            if (!child.valid() && errno == ENOENT)
                continue; // gone since it was listed
            // The entry was a folder when it was listed, so these errors mean that something else
            // has taken its place. That ends the walk even when skip_unreadable is set.
            if (!child.valid() && (errno == ELOOP || errno == ENOTDIR))
                return changed(at, visitor.doing);
            auto identity = child.valid() ? platform::identify(child.get()) : std::nullopt;
            if (identity && visitor.stay_on_mount && !identity->same_mount(*top_identity))
                continue;
            using Entries = Result<std::vector<FolderEntry>>;
            // errno still comes from the failed open or identify here. Listing comes before enter,
            // so a subfolder that is passed over or fails at this point is never announced to the
            // visitor.
            Entries entries = identity ? list_folder(child.get()) : Entries(fail(errno_text(errno)));
            if (!entries) {
                if (visitor.skip_unreadable)
                    continue;
                return fail(entries.error());
            }
            if (visitor.enter) {
                if (auto entered = visitor.enter(current.get(), child.get(), name, at); !entered)
                    return entered;
            }
            // The child becomes the current folder only now, because enter needed the parent open.
            // visit hands current to the visitor, and names grows before it so that the files'
            // paths include this folder.
            current = std::move(child);
            names.push_back(std::move(name));
            if (auto visited = visit(*identity, *entries); !visited)
                return visited;
            continue;
        }
        // Only the top folder is left and its subfolders are done. It gets neither enter nor
        // leave.
        if (levels.size() == 1)
            return {};
        auto parent = platform::open_folder(current.get(), "..");
        if (!parent.valid())
            return fail(errno_text(errno));
        auto parent_identity = platform::identify(parent.get());
        if (!parent_identity)
            return fail(errno_text(errno));
        // If the folder was moved during the visit, its ".." leads to another parent. With the
        // top, a and b on the stack, leaving b compares ".." with levels[3 - 2], which is a.
        if (!parent_identity->same_file(levels[levels.size() - 2].identity))
            return changed({ shown, names, {} }, visitor.doing);
        // Copied before pop_back destroys the level. names is shortened before leave runs as well,
        // so the path is the parent's folders plus name, not name twice.
        auto const left = levels.back().identity;
        levels.pop_back();
        std::string const name = std::move(names.back());
        names.pop_back();
        current = std::move(parent);
        if (visitor.leave) {
            if (auto done = visitor.leave(current.get(), name, left, { shown, names, name }); !done)
                return done;
        }
    }
}

} // namespace pellora
