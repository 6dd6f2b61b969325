#include "core/managed/launch_profile.h"

#include "core/desktop/profile_desktop_id.h"
#include "core/managed/library_folder.h"
#include "core/managed/profiles_base_dir.h"
#include "core/profile/metadata_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<LaunchOutcome> launch_profile(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    AppFolders const& folders, std::string const& id, RunningCheck const& is_running,
    platform::Streams streams)
{
    auto const found = find_library_profile(folders, id);
    if (!found)
        return fail(found.error());
    if (!*found)
        return fail("Profile not found: " + id);

    // The folder as joined, not resolved: it is also the cooldown's key.
    auto const& folder = (*found)->joined;
    auto metadata = get_profile_metadata(folder);
    if (!metadata)
        return fail(metadata.error());
    return launch_with_record(browsers, cooldowns, folder, metadata->browser.value_or("chrome"), is_running,
        { .streams = streams,
            .create_record = true,
            .window_class = profile_window_class_of(folder, folders.profiles_base) });
}

} // namespace pellora
