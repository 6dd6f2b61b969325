#include "core/managed/launch_command.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/spawn_browser.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<ProfilePlace> new_profile_place(std::string const& browser, std::optional<std::string> const& base_dir,
    AppFolders const& folders, platform::BrowserTable const& browsers)
{
    fs::path const parent = base_dir ? fs::path(*base_dir) : folders.profiles_base;
    auto const install = preferred_install(browsers, browser);
    if (!install)
        return ProfilePlace { parent, std::nullopt };
    auto const name = browser_display_name(browsers, browser);
    // A library profile is its own user-data folder, or Firefox's profile folder: the browser opens the
    // new folder itself, whose name (a UUID) is never hidden, so what it can open there it can open in
    // the parent.
    auto const access = folder_access(*install, parent, name);
    if (!access.refusal)
        return ProfilePlace { parent, std::nullopt };
    if (base_dir || install->build != platform::BrowserBuild::Snap || !install->own_folder)
        return fail(*access.refusal);
    auto const snap_library = snap_library_folder(*install->own_folder);
    return ProfilePlace { snap_library,
        "Kept in " + path_text(snap_library) + ", where " + name + " (Snap) can open it" };
}

} // namespace pellora
