/*
 * Answers which entries a rename may start from and which names are already in use. Both listings
 * open the folder once, read its names and look up the offered entries through that same
 * descriptor; one offers the whole folder, the other only the chosen files, after checking that
 * their paths share one parent. The identity text given to each entry is what the batch later
 * compares to tell whether the entry is still the same.
 */
#include "core/rename/rename_listing.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>

#include "core/files/folder_walk.h"
#include "core/rename/entry_name.h"
#include "core/text.h"
#include "core/validate_path.h"
#include "platform/folder_handle.h"
#include "platform/rename_entry.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

EntryKind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

// By the order of EntryKind.
constexpr std::string_view kEntryKindNames[] = { "file", "folder", "link", "other" };

// The entry `name` of the open folder, itself and never what a link points to; none when it is not there.
std::optional<RenameEntry> look_up(int folder, std::string const& name)
{
    struct stat info { };
    // Following links would give the target's kind and identity, and the batch, which looks at the
    // link itself, would then take it for a changed entry.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return RenameEntry { name, identity_text(info.st_dev, info.st_ino), kind_of(info.st_mode) };
}

struct OpenedFolder {
    platform::UniqueFd fd;
    std::vector<FolderEntry> entries;
};

Result<OpenedFolder> open_and_list(fs::path const& folder)
{
    auto opened = platform::open_folder(AT_FDCWD, folder.c_str());
    if (!opened)
        return fail("Cannot open " + path_text(folder) + ": " + errno_text(opened.error().value()));
    auto fd = std::move(*opened);
    auto entries = list_folder(fd.get());
    if (!entries)
        return fail("Cannot read " + path_text(folder) + ": " + entries.error());
    // Counts all that list_folder gave, before hidden and non-UTF-8 names are set apart; 100000
    // entries pass, 100001 do not.
    if (entries->size() > kMaxRenameEntries)
        return fail("The folder holds more than " + std::to_string(kMaxRenameEntries) + " entries");
    return OpenedFolder { std::move(fd), std::move(*entries) };
}

} // namespace

std::string identity_text(std::uint64_t device, std::uint64_t inode)
{
    // The colon keeps pairs apart: 1 and 23 give 1:23, 12 and 3 give 12:3. Identities are compared
    // as text, also with those in a journal already written, so the form must stay the same.
    return std::to_string(device) + ":" + std::to_string(inode);
}

void to_json(nlohmann::ordered_json& out, EntryKind kind)
{
    out = std::string(kEntryKindNames[static_cast<std::size_t>(kind)]);
}

Shape ShapeOf<EntryKind>::get()
{
    Shape shape { .kind = Shape::Kind::Choice };
    for (auto const name : kEntryKindNames)
        shape.choices.emplace_back(name);
    return shape;
}

Result<RenameListing> list_folder_for_rename(fs::path const& folder)
{
    auto opened = open_and_list(folder);
    if (!opened)
        return fail(opened.error());
    RenameListing listing;
    listing.folder = path_text(folder);
    listing.longest_name = platform::longest_name(opened->fd.get());
    for (auto const& entry : opened->entries) {
        // Tested before the dot, so a hidden name that is not UTF-8 is counted as skipped and not
        // put among the taken names.
        if (!is_valid_utf8(entry.name)) {
            ++listing.skipped;
            continue;
        }
        if (entry.name.starts_with(".")) {
            listing.taken.push_back(entry.name);
            continue;
        }
        // Gone since the listing: nothing to rename.
        if (auto found = look_up(opened->fd.get(), entry.name))
            listing.entries.push_back(std::move(*found));
    }
    // Ordered by bytes: B comes before a, and a10 before a2.
    std::ranges::sort(listing.entries, {}, &RenameEntry::name);
    std::ranges::sort(listing.taken);
    return listing;
}

Result<RenameListing> list_files_for_rename(std::vector<std::string> const& paths, AppFolders const& folders,
    std::vector<fs::path> const& volume_roots)
{
    if (paths.empty())
        return fail("No files were chosen");
    std::string parent;
    std::vector<std::string> names;
    for (auto const& path : paths) {
        auto const slash = path.rfind('/');
        auto const name = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        // The file system's own limit is unknown until the folder is open, hence SIZE_MAX. Past
        // this check the path starts with a slash, so `slash` is a real position.
        if (!path.starts_with("/") || entry_name_problem(name, SIZE_MAX))
            return fail(path_text(path) + " is not an absolute path to a file");
        // /srv/in/a.txt gives /srv/in; /a.txt has its only slash at 0 and gives / instead of an
        // empty text.
        auto const folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        if (!names.empty() && folder != parent)
            return fail("The chosen files must all be in one folder");
        parent = folder;
        names.push_back(name);
    }
    auto checked = validate_path(parent, folders, volume_roots);
    if (!checked)
        return fail(checked.error());
    auto opened = open_and_list(*checked);
    if (!opened)
        return fail(opened.error());

    RenameListing listing;
    listing.folder = path_text(*checked);
    listing.longest_name = platform::longest_name(opened->fd.get());
    std::set<std::string, std::less<>> chosen;
    for (auto const& name : names) {
        // A file chosen twice is listed once. Unlike in the folder listing, one that is missing
        // fails the whole call.
        if (!chosen.insert(name).second)
            continue;
        auto found = look_up(opened->fd.get(), name);
        if (!found)
            return fail(name + " does not exist");
        listing.entries.push_back(std::move(*found));
    }
    // A name that is not UTF-8 can never equal a new name, which always is.
    for (auto const& entry : opened->entries) {
        if (is_valid_utf8(entry.name) && !chosen.contains(entry.name))
            listing.taken.push_back(entry.name);
    }
    std::ranges::sort(listing.taken);
    return listing;
}

} // namespace pellora
