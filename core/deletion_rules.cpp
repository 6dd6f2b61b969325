/*
 * Decides whether a folder may be deleted by first requiring a trustworthy home folder, then a
 * place inside an allowed area, and last that the folder neither is nor holds one of the protected
 * folders. Protected folders are compared both as given and as resolved, while the candidate must
 * already be canonical. The checks only look at the file system; they change nothing.
 */
#include "core/deletion_rules.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/path_within.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// The folder as given and, when it resolves, as resolved: a folder reached through a link must be
// recognised either way.
std::vector<fs::path> both_forms(fs::path const& folder)
{
    std::vector<fs::path> forms { folder };
    std::error_code ec;
    auto resolved = fs::canonical(folder, ec);
    if (!ec && resolved != folder)
        forms.push_back(std::move(resolved));
    return forms;
}

bool same_folder(fs::path const& a, fs::path const& b) { return is_within(a, b) && is_within(b, a); }

bool is_volume_own_root(fs::path const& canonical, fs::path const& root)
{
    // With the root /media, /media/disk is refused as directly below it, and /media/user/disk only
    // if something is mounted there; an ordinary folder deeper inside a volume passes.
    if (!is_strictly_below(canonical, root))
        return false;
    return same_folder(canonical.parent_path(), root) || is_mount_point(canonical);
}

} // namespace

DeletionScope deletion_scope(AppFolders const& folders, std::vector<fs::path> const& volume_roots)
{
    return { folders.home, volume_roots, folders.data, folders.profiles_base };
}

bool is_user_home(std::optional<fs::path> const& home, std::vector<fs::path> const& volume_roots)
{
    if (!home || !home->is_absolute())
        return false;
    std::error_code ec;
    auto const canonical = fs::canonical(*home, ec);
    // The comparison is made on the resolved path, so a link that leads to the root folder is
    // caught too. A home that does not resolve is refused.
    if (ec || canonical == canonical.root_path())
        return false;
    struct stat info { };
    if (::stat(canonical.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    for (auto const& root : volume_roots) {
        for (auto const& form : both_forms(root)) {
            if (is_within(form, canonical))
                return false;
        }
    }
    return true;
}

std::string home_refusal_text(std::optional<fs::path> const& home)
{
    if (!home)
        return "no home folder is known";
    return "the home folder " + path_text(*home) + " is not a user's own folder";
}

Refusal deletion_refusal(fs::path const& canonical, DeletionScope const& scope)
{
    // This must come first: it also proves that scope.home holds a value, which is dereferenced
    // further down.
    if (!is_user_home(scope.home, scope.volume_roots))
        return Refusal::HomeNotAUserFolder;
    // The data folder is asked about separately because it may lie outside both the home folder
    // and the volumes.
    if (!within_home_or_volumes(canonical, scope.home, scope.volume_roots)
        && !within_folder(canonical, scope.app_data))
        return Refusal::OutsideSafeFolders;

    for (auto const& root : scope.volume_roots) {
        for (auto const& form : both_forms(root)) {
            if (is_within(form, canonical) || is_volume_own_root(canonical, form))
                return Refusal::OutsideSafeFolders;
        }
    }
    // is_within asks whether the protected folder lies in the candidate, not the reverse. For the
    // home /home/me, both /home/me and /home are refused, while /home/me/old gets through.
    for (auto const& folder : { *scope.home, scope.app_data, scope.profiles_base }) {
        for (auto const& form : both_forms(folder)) {
            if (is_within(form, canonical))
                return Refusal::OutsideSafeFolders;
        }
    }
    return Refusal::None;
}

bool is_mount_point(fs::path const& folder)
{
    struct stat self { };
    struct stat parent { };
    if (::lstat(folder.c_str(), &self) != 0 || ::lstat(folder.parent_path().c_str(), &parent) != 0)
        return false;
    // The root folder is its own parent, so the devices are equal there and only the matching
    // inode reveals it. Where either lstat fails, the answer is false.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

} // namespace pellora
