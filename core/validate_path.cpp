#include "core/validate_path.h"

#include "core/managed/profiles_base_dir.h"
#include "core/path_within.h"
#include "core/text.h"
#include "platform/home.h"

namespace pellora {

namespace fs = std::filesystem;

Result<fs::path> validate_path(std::string const& path, std::vector<fs::path> const& volume_roots)
{
    if (path.empty())
        return fail("Path cannot be empty");
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Path does not exist: " + path);
    if (!fs::is_directory(status))
        return fail("Path is not a valid directory: " + path);
    auto canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Failed to resolve path: " + error_text(ec));
    // The application's own data folder holds its profiles wherever XDG_DATA_HOME puts it.
    if (!within_home_or_volumes(canonical, platform::home_dir(), volume_roots)
        && !within_folder(canonical, app_data_dir()))
        return fail("Path must be within home directory or mounted volumes");
    return canonical;
}

} // namespace pellora
