#include "core/discovery/delete_source_profiles.h"

#include <sys/stat.h>

#include "core/managed/profiles_base_dir.h"
#include "core/path_within.h"
#include "core/text.h"
#include "platform/home.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool same_folder(fs::path const& a, fs::path const& b) { return is_within(a, b) && is_within(b, a); }

// The folder as given and, when it resolves, as resolved: a home or volume root reached through a link
// must be recognised either way.
std::vector<fs::path> both_forms(fs::path const& folder)
{
    std::vector<fs::path> forms { folder };
    std::error_code ec;
    auto resolved = fs::canonical(folder, ec);
    if (!ec && resolved != folder)
        forms.push_back(std::move(resolved));
    return forms;
}

bool is_volume_own_root(fs::path const& canonical, fs::path const& root)
{
    if (!is_strictly_below(canonical, root))
        return false;
    return same_folder(canonical.parent_path(), root) || is_mount_point(canonical);
}

} // namespace

bool is_mount_point(fs::path const& folder)
{
    struct stat self { };
    struct stat parent { };
    if (lstat(folder.c_str(), &self) != 0 || lstat(folder.parent_path().c_str(), &parent) != 0)
        return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

bool may_delete(fs::path const& canonical, std::optional<fs::path> const& home,
    std::vector<fs::path> const& volume_roots, std::vector<fs::path> const& app_folders)
{
    if (!within_home_or_volumes(canonical, home, volume_roots))
        return false;
    std::vector<fs::path> untouchable;
    if (home)
        untouchable = both_forms(*home);
    for (auto const& folder : app_folders) {
        for (auto& form : both_forms(folder))
            untouchable.push_back(std::move(form));
    }
    for (auto const& root : volume_roots) {
        for (auto const& form : both_forms(root)) {
            if (same_folder(canonical, form) || is_volume_own_root(canonical, form))
                return false;
        }
    }
    for (auto const& folder : untouchable) {
        if (same_folder(canonical, folder))
            return false;
    }
    return true;
}

std::vector<std::string> delete_source_profiles_impl(
    std::vector<std::string> const& paths, std::vector<fs::path> const& volume_roots)
{
    std::vector<std::string> messages;
    auto const home = platform::home_dir();
    std::vector<fs::path> const app_folders { app_data_dir(), profiles_base_dir() };
    for (auto const& path : paths) {
        std::error_code ec;
        auto const status = fs::status(path, ec);
        if (ec || status.type() == fs::file_type::not_found) {
            messages.push_back("Path does not exist: " + path);
            continue;
        }
        if (!fs::is_directory(status)) {
            messages.push_back("Not a directory: " + path);
            continue;
        }
        auto const canonical = fs::canonical(path, ec);
        if (ec) {
            messages.push_back("Failed to resolve '" + path + "': " + error_text(ec));
            continue;
        }
        if (!may_delete(canonical, home, volume_roots, app_folders)) {
            messages.push_back("Refused to delete (outside safe dirs): " + path);
            continue;
        }
        fs::remove_all(canonical, ec);
        if (ec)
            messages.push_back("Failed to delete '" + path + "': " + error_text(ec));
    }
    return messages;
}

} // namespace pellora
