#include "core/files/folder_walk.h"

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
    if (!own)
        return fail(error_text(own.error()));
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(own->get()));
    if (!dir)
        return fail(errno_text(errno));
    (void)own->release();
    std::vector<FolderEntry> entries;
    for (;;) {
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
    if (!m_name.empty())
        path /= m_name;
    return path;
}

FolderDescent::FolderDescent(UniqueFd top, FileIdentity const& identity)
    : m_current(std::move(top))
    , m_levels { identity }
{
}

Result<FolderDescent> FolderDescent::start(UniqueFd top)
{
    auto identity = platform::identify(top.get());
    if (!identity)
        return fail(error_text(identity.error()));
    return FolderDescent(std::move(top), *identity);
}

void FolderDescent::enter(UniqueFd child, FileIdentity const& identity)
{
    m_current = std::move(child);
    m_levels.push_back(identity);
}

Result<bool> FolderDescent::leave()
{
    auto parent = platform::open_folder(m_current.get(), "..");
    if (!parent)
        return fail(error_text(parent.error()));
    auto identity = platform::identify(parent->get());
    if (!identity)
        return fail(error_text(identity.error()));
    if (m_levels.size() < 2 || !identity->same_file(m_levels[m_levels.size() - 2]))
        return false;
    m_levels.pop_back();
    m_current = std::move(*parent);
    return true;
}

namespace {

Result<void> changed(WalkPath const& at, std::string_view doing)
{
    return fail(path_text(at.path()) + " changed while it was being " + std::string(doing));
}

} // namespace

Result<void> walk_folder(int top, fs::path const& shown, FolderVisitor const& visitor)
{
    auto opened = platform::open_folder(top, ".");
    if (!opened)
        return fail(error_text(opened.error()));
    auto started = FolderDescent::start(std::move(*opened));
    if (!started)
        return fail(started.error());
    auto& descent = *started;
    auto const top_identity = descent.identity();
    auto top_entries = list_folder(descent.get());
    if (!top_entries)
        return fail(top_entries.error());

    // Per level on the way down, the subfolders still to visit (the next one last).
    std::vector<std::vector<std::string>> waiting;
    // The names of the folders from the top down to the one being visited (the top folder has none).
    std::vector<std::string> names;
    // Takes the listed entries of the folder the descent is in: files go to the visitor now, subfolders
    // wait their turn.
    auto visit = [&](std::vector<FolderEntry>& entries) -> Result<void> {
        std::vector<std::string> subfolders;
        for (auto& entry : entries) {
            if (entry.type == S_IFDIR) {
                subfolders.push_back(std::move(entry.name));
                continue;
            }
            if (visitor.file) {
                if (auto done
                    = visitor.file(descent.get(), entry.name, entry.type, { shown, names, entry.name });
                    !done)
                    return done;
            }
        }
        std::reverse(subfolders.begin(), subfolders.end());
        waiting.push_back(std::move(subfolders));
        return {};
    };

    if (auto visited = visit(*top_entries); !visited)
        return visited;
    for (;;) {
        if (!waiting.back().empty()) {
            std::string name = std::move(waiting.back().back());
            waiting.back().pop_back();
            WalkPath const at { shown, names, name };
            if (visitor.pass_by && visitor.pass_by(name, at))
                continue;
            auto child = platform::open_folder(descent.get(), name.c_str());
            if (!child && child.error().value() == ENOENT)
                continue; // gone since it was listed
            if (!child && (child.error().value() == ELOOP || child.error().value() == ENOTDIR))
                return changed(at, visitor.doing);
            using Identity = platform::Expected<FileIdentity>;
            auto identity
                = child ? platform::identify(child->get()) : Identity(tl::unexpected(child.error()));
            if (identity && visitor.stay_on_mount && !identity->same_mount(top_identity))
                continue;
            using Entries = Result<std::vector<FolderEntry>>;
            Entries entries
                = identity ? list_folder(child->get()) : Entries(fail(error_text(identity.error())));
            if (!entries) {
                if (visitor.skip_unreadable)
                    continue;
                return fail(entries.error());
            }
            if (visitor.enter) {
                if (auto entered = visitor.enter(descent.get(), child->get(), name, at); !entered)
                    return entered;
            }
            descent.enter(std::move(*child), *identity);
            names.push_back(std::move(name));
            if (auto visited = visit(*entries); !visited)
                return visited;
            continue;
        }
        if (waiting.size() == 1)
            return {};
        auto const left = descent.identity();
        auto up = descent.leave();
        if (!up)
            return fail(up.error());
        if (!*up)
            return changed({ shown, names, {} }, visitor.doing);
        waiting.pop_back();
        std::string const name = std::move(names.back());
        names.pop_back();
        if (visitor.leave) {
            if (auto done = visitor.leave(descent.get(), name, left, { shown, names, name }); !done)
                return done;
        }
    }
}

} // namespace pellora
