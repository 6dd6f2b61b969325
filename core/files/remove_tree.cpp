#include "core/files/remove_tree.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/files/folder_walk.h"
#include "core/text.h"
#include "platform/folder_handle.h"
#include "platform/mount_points.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::FileIdentity;
using platform::UniqueFd;

namespace {

tl::unexpected<RemoveFailure> failed(std::error_code const& error)
{
    return tl::unexpected(RemoveFailure { false, error_text(error) });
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
        return now.error().value() == ENOENT ? Result<void> {} : fail(error_text(now.error()));
    if (!now->same_file(emptied))
        return fail(path_text(shown()) + " changed while it was being deleted");
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return fail(errno_text(errno));
    return {};
}

// How often a removal tells how far it is: often enough for a progress bar, rarely enough to cost nothing.
constexpr std::uint64_t kReportEvery = 1024;

// Walks the tree below the open folder `top`, stopping at the first folder on another mount, and counts its
// entries. When `removing`, what is not a folder is removed as its folder is listed, and each folder once it
// has been emptied; `top` itself stays.
RemoveResult walk(int top, FileIdentity const& top_identity, fs::path const& shown, bool removing,
    std::uint64_t& entries, RemoveProgress const& progress)
{
    bool mount_found = false;
    auto const count = [&] {
        ++entries;
        if (removing && progress.removed && entries % kReportEvery == 0)
            progress.removed(entries);
    };
    FolderVisitor visitor;
    visitor.doing = "deleted";
    visitor.enter = [&](int, int child, std::string const&, WalkPath const& at) -> Result<void> {
        auto identity = platform::identify(child);
        if (!identity)
            return fail(error_text(identity.error()));
        if (!identity->same_mount(top_identity)) {
            mount_found = true;
            return fail(mounted_text(at.path()));
        }
        if (!removing)
            count();
        return {};
    };
    visitor.file = [&](int folder, std::string const& name, unsigned, WalkPath const& at) -> Result<void> {
        if (!removing) {
            count();
            return {};
        }
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
            if (errno != EISDIR)
                return fail(errno_text(errno));
            // Listed as a file but a folder by now: it goes the same way as the others.
            if (auto removed = remove_tree_at(folder, name, at.path()); !removed)
                return fail(removed.error().text);
        }
        count();
        return {};
    };
    if (removing) {
        visitor.leave
            = [&](int parent, std::string const& name, FileIdentity const& left, WalkPath const& at) {
                  auto removed = remove_emptied(parent, name, left, [&] { return at.path(); });
                  if (removed)
                      count();
                  return removed;
              };
    }
    if (auto walked = walk_folder(top, shown, visitor); !walked)
        return tl::unexpected(RemoveFailure { mount_found, walked.error() });
    return {};
}

// The mount point at or below the open folder `top` that lies nearest to it, from the system's list of
// mount points, as a path below `shown`; none when nothing is mounted there. Fails when the system
// gives no list or cannot say where `top` lies: the tree must then be walked for mounts.
Result<std::optional<fs::path>> listed_mount_within(int top, fs::path const& shown)
{
    auto const place = platform::path_of(top);
    if (!place)
        return fail(error_text(place.error()));
    auto points = platform::mount_points();
    if (!points)
        return fail(error_text(points.error()));
    std::string const folder = place->string();
    std::optional<fs::path> nearest;
    for (auto const& point : *points) {
        auto const& text = point.native();
        bool const within = text == folder
            || (text.size() > folder.size() && text.starts_with(folder)
                && (folder.ends_with('/') || text[folder.size()] == '/'));
        if (!within)
            continue;
        auto relative = point.lexically_relative(*place);
        auto const at = relative == "." ? shown : shown / relative;
        if (!nearest || at.native().size() < nearest->native().size())
            nearest = at;
    }
    return nearest;
}

} // namespace

RemoveResult remove_tree_at(
    int parent, std::string const& name, fs::path const& shown, RemoveProgress const& progress)
{
    auto top = platform::open_folder(parent, name.c_str());
    if (!top) {
        if (top.error().value() == ELOOP || top.error().value() == ENOTDIR)
            return changed(shown);
        return failed(top.error());
    }
    auto const parent_identity = platform::identify(parent);
    if (!parent_identity)
        return failed(parent_identity.error());
    auto const identity = platform::identify(top->get());
    if (!identity)
        return failed(identity.error());
    if (!identity->same_mount(*parent_identity))
        return tl::unexpected(RemoveFailure { true, mounted_text(shown) });
    // A mount anywhere inside refuses the whole removal before anything goes. The system's list of mount
    // points tells at once; where it cannot, the tree is walked for mounts (and counted) first. Either
    // way the removal itself stops at any folder on another mount it meets, should one be mounted
    // while it runs.
    auto const listed = listed_mount_within(top->get(), shown);
    if (listed && *listed)
        return tl::unexpected(RemoveFailure { true, mounted_text(**listed) });
    if (!listed) {
        std::uint64_t entries = 0;
        if (auto scanned = walk(top->get(), *identity, shown, false, entries, progress); !scanned)
            return scanned;
        // The folder itself is one more entry to remove.
        if (progress.counted)
            progress.counted(entries + 1);
    }
    std::uint64_t removed_entries = 0;
    if (auto emptied = walk(top->get(), *identity, shown, true, removed_entries, progress); !emptied)
        return emptied;
    if (auto removed = remove_emptied(parent, name, *identity, [&] { return shown; }); !removed)
        return tl::unexpected(RemoveFailure { false, removed.error() });
    if (progress.removed)
        progress.removed(removed_entries + 1);
    return {};
}

RemoveResult remove_tree(fs::path const& folder, RemoveProgress const& progress)
{
    std::vector<std::string> components;
    for (auto const& part : folder.relative_path()) {
        if (part == "." || part == "..")
            return failed(platform::system_error(EINVAL));
        if (!part.empty())
            components.push_back(part.string());
    }
    if (!folder.is_absolute() || components.empty())
        return failed(platform::system_error(EINVAL));
    auto at = platform::open_folder_for_lookup(AT_FDCWD, "/");
    if (!at)
        return failed(at.error());
    fs::path reached = "/";
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        reached /= components[i];
        auto next = platform::open_folder_for_lookup(at->get(), components[i].c_str());
        if (!next) {
            if (next.error().value() == ELOOP || next.error().value() == ENOTDIR)
                return changed(reached);
            return failed(next.error());
        }
        at = std::move(next);
    }
    return remove_tree_at(at->get(), components.back(), folder, progress);
}

} // namespace pellora
