/*
 * Checks a folder path in stages, from cheap tests on the text and the file system to containment
 * tests on the resolved location, and returns that resolved path. Error texts quote the path as
 * the caller gave it.
 */
#include "core/validate_path.h"

#include "core/files/path_within.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<fs::path> validate_path(
    std::string const& path, AppFolders const& folders, std::vector<fs::path> const& volume_roots)
{
    if (path.empty())
        return fail("Path cannot be empty");
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Path does not exist: " + path);
    if (!fs::is_directory(status))
        return fail("Path is not a valid directory: " + path);
    // Links and ".." are resolved before the containment tests, so a link inside the home folder
    // is judged by where it leads.
    auto canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Failed to resolve path: " + error_text(ec));
    // The application's own data folder holds its profiles wherever XDG_DATA_HOME puts it.
    if (!within_home_or_volumes(canonical, folders.home, volume_roots)
        && !within_folder(canonical, folders.data))
        return fail("Path must be within home directory or mounted volumes");
    if (within_hidden_folder_of(canonical, folders.profiles_base))
        return fail(kNotAProfileText + path);
    return canonical;
}

} // namespace pellora
