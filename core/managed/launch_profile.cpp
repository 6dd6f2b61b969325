#include "core/managed/launch_profile.h"

#include "core/managed/library_folder.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/spawn_browser.h"
#include "core/profile/metadata_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<void> launch_profile(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    AppFolders const& folders, std::string const& id, platform::Streams streams)
{
    if (!is_acceptable_profile_id(id))
        return fail("Invalid profile ID");
    auto const base = profiles_base_dir(folders);
    auto const folder = base / id;
    std::error_code ec;
    auto status = fs::status(folder, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Profile not found: " + id);
    if (auto inside = resolve_library_folder(base, folder); !inside)
        return fail(inside.error());

    // The folder as joined, not resolved: it is also the cooldown's key.
    auto const path = path_text(folder);
    auto metadata = get_profile_metadata(path);
    if (!metadata)
        return fail(metadata.error());
    if (auto started
        = spawn_browser(browsers, cooldowns, path, metadata->browser.value_or("chrome"), streams);
        !started)
        return started;
    metadata->last_opened = rfc3339_now();
    return save_profile_metadata(path, *metadata);
}

} // namespace pellora
