// core/files/folder_walk.h: visiting a folder tree of any depth with a fixed number of open descriptors.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "platform/folder_handle.h"
#include "platform/unique_fd.h"

namespace pellora {

// Where an entry of the walk lies. The walk keeps the names of the folders it went down through, never a
// whole path per level: the path is put together only when it is asked for (for a message), at a cost that
// grows with the depth, so a visitor asks only when it needs it.
class WalkPath {
public:
    WalkPath(std::filesystem::path const& top, std::vector<std::string> const& folders, std::string_view name)
        : m_top(&top)
        , m_folders(&folders)
        , m_name(name)
    {
    }
    // It keeps references to its parts: they must outlive it.
    WalkPath(std::filesystem::path&&, std::vector<std::string> const&, std::string_view) = delete;

    // The entry's path: the top folder's path as given, the folders below it and the entry's own name.
    [[nodiscard]] std::filesystem::path path() const;
    // How many folders lie between the top folder and the entry: 0 for the top folder's own entries.
    [[nodiscard]] int depth() const { return static_cast<int>(m_folders->size()); }

private:
    std::filesystem::path const* m_top;
    std::vector<std::string> const* m_folders;
    std::string_view m_name;
};

// Where a walk (or a tree written beside it) is on its way down from a top folder, holding the one
// descriptor of the folder it is in. The way back up goes through "..", trusted only while it is still the
// folder the descent came from, so a folder moved or swapped meanwhile never leads it elsewhere. Per level
// it keeps the folder's identity, so its memory grows with the depth by a constant per level.
class FolderDescent {
public:
    // Starts in the open folder `top`, which the descent takes over. Fails with the system's error text.
    [[nodiscard]] static Result<FolderDescent> start(platform::UniqueFd top);

    [[nodiscard]] int get() const { return m_current.get(); }
    [[nodiscard]] platform::FileIdentity const& identity() const { return m_levels.back(); }
    // 0 in the top folder.
    [[nodiscard]] std::size_t depth() const { return m_levels.size() - 1; }

    // Goes down into `child`, a subfolder opened from get(), whose identity the caller has read.
    void enter(platform::UniqueFd child, platform::FileIdentity const& identity);

    // Goes back up to the folder it came down from. False, and nothing changes, when ".." is no longer
    // that folder. Fails with the system's error text.
    [[nodiscard]] Result<bool> leave();

private:
    FolderDescent(platform::UniqueFd top, platform::FileIdentity const& identity);

    platform::UniqueFd m_current;
    std::vector<platform::FileIdentity> m_levels;
};

// What the walk tells its visitor; `at` says where each entry lies, for messages. A visitor's failure
// stops the walk with that failure.
struct FolderVisitor {
    // Every entry that is not a folder (links, folders' links included, are never followed), in listing
    // order, with the open folder it lives in; `type` is the entry's file type bits (S_IFREG, S_IFLNK, ...).
    std::function<Result<void>(int folder, std::string const& name, unsigned type, WalkPath const& at)> file;
    // Whether the walk passes the subfolder `name` by: it is neither opened nor visited. `at.depth()` is the
    // depth of the folder it is in.
    std::function<bool(std::string const& name, WalkPath const& at)> pass_by;
    // Before the walk goes down into the subfolder `name` of the open folder `parent`, opened as `child`.
    std::function<Result<void>(int parent, int child, std::string const& name, WalkPath const& at)> enter;
    // After everything inside the subfolder `name` of `parent` was visited, on the way back up; `left` is
    // who that subfolder was when it was entered.
    std::function<Result<void>(
        int parent, std::string const& name, platform::FileIdentity const& left, WalkPath const& at)>
        leave;
    // A subfolder that cannot be opened or listed is passed over instead of failing the walk.
    bool skip_unreadable = false;
    // A subfolder on another mount than the top folder (a mount point inside the tree) is passed over.
    bool stay_on_mount = false;
    // What the messages say the walk was doing: "<path> changed while it was being <doing>".
    std::string_view doing = "read";
};

// The entries of the open folder with their file type bits (a link is a link, never what it points to).
// Fails with the system's error text.
struct FolderEntry {
    std::string name;
    unsigned type;
};
[[nodiscard]] Result<std::vector<FolderEntry>> list_folder(int folder);

// Walks the tree below the open folder `top` depth first, through a FolderDescent: only the folder being
// visited is held open (and, for a moment, its child or parent). Per level the walk keeps the folder's
// identity and name and the names of its subfolders still to visit, so its memory grows with the depth by
// a constant per level (plus the names waiting their turn) and its time with the number of entries,
// whatever the depth. `shown` is the top folder's path for messages. Fails with the system's error text,
// "<path> changed while it was being <doing>" or the visitor's failure.
[[nodiscard]] Result<void> walk_folder(
    int top, std::filesystem::path const& shown, FolderVisitor const& visitor);

} // namespace pellora
