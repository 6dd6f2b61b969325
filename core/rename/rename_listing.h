// core/rename/rename_listing.h: the entries of a folder, or chosen files of one folder, that a batch may
// rename, each with who it is so that a later change underneath can be told.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/record.h"
#include "core/result.h"

namespace pellora {

// What an entry is itself (a link is a link, whatever it points to); written as "file", "folder", "link" or
// "other".
enum class EntryKind { File, Folder, Link, Other };

void to_json(nlohmann::ordered_json& out, EntryKind kind);

template <> struct ShapeOf<EntryKind> {
    static Shape get();
};

struct RenameEntry {
    std::string name;
    // "<device>:<inode>" of the entry itself (a link, not what it points to), as text: inode numbers may
    // pass what the window's numbers hold exactly.
    std::string id;
    EntryKind kind = EntryKind::Other;

    bool operator==(RenameEntry const&) const = default;
};

template <> struct RecordOf<RenameEntry> {
    static constexpr std::string_view name = "RenameEntry";
    static constexpr auto members = std::tuple { member("name", &RenameEntry::name),
        member("id", &RenameEntry::id), member("kind", &RenameEntry::kind) };
};

struct RenameListing {
    // The folder's canonical path.
    std::string folder;
    std::vector<RenameEntry> entries;
    // The names of the folder's other entries, which a new name must not take.
    std::vector<std::string> taken;
    // The longest name the folder's file system takes, in bytes.
    std::size_t longest_name = 0;
    // Entries left out because their names are not valid UTF-8 (the window cannot show or send them).
    std::size_t skipped = 0;
};

template <> struct RecordOf<RenameListing> {
    static constexpr std::string_view name = "RenameListing";
    static constexpr auto members = std::tuple { member("folder", &RenameListing::folder),
        member("entries", &RenameListing::entries), member("taken", &RenameListing::taken),
        member("longest_name", &RenameListing::longest_name), member("skipped", &RenameListing::skipped) };
};

// The most entries one listing holds; a folder with more is refused rather than freezing the window.
inline constexpr std::size_t kMaxRenameEntries = 100000;

// The entries of the checked folder `folder` (a canonical path) in name order, hidden ones (names that
// start with ".") left out and counted among the taken names. Fails with "Cannot open <folder>: <system
// text>", "Cannot read <folder>: <system text>" or "The folder holds more than 100000 entries".
[[nodiscard]] Result<RenameListing> list_folder_for_rename(std::filesystem::path const& folder);

// The chosen files, given by their absolute paths, which must all lie in one folder that passes the
// folder check every path from the window passes; the names are taken exactly as given (a link stands for
// itself). Fails with "No files were chosen", "<path> is not an absolute path to a file", "The chosen files
// must all be in one folder", the folder check's texts, "<name> does not exist", or the texts above.
[[nodiscard]] Result<RenameListing> list_files_for_rename(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<std::filesystem::path> const& volume_roots);

// "<device>:<inode>" of a file identity.
[[nodiscard]] std::string identity_text(std::uint64_t device, std::uint64_t inode);

} // namespace pellora
