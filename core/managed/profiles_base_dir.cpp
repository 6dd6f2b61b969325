/*
 * Returns the library's base folder, trying to create it when its status cannot be read and
 * logging a failed creation instead of reporting it.
 */
#include "core/managed/profiles_base_dir.h"

#include "core/log.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

fs::path profiles_base_dir(AppFolders const& folders)
{
    auto const& base = folders.profiles_base;
    std::error_code ec;
    (void)fs::status(base, ec);
    if (ec) {
        fs::create_directories(base, ec);
        if (ec)
            log::get("pellora_lib::profile_manager")
                ->warn("Failed to create profiles dir: {}", error_text(ec));
    }
    return base;
}

} // namespace pellora
