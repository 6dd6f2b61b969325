#include "core/discovery/chrome_profiles.h"

#include <string>

#include "core/discovery/opera_side_profiles.h"
#include "core/files/path_checks.h"
#include "core/profile/local_state.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool is_opera(NativeBrowser family) { return family == NativeBrowser::Opera; }

} // namespace

ChromeDirs get_chrome_dirs(AppFolders const& folders)
{
    ChromeDirs dirs;
    for (auto const& dir : folders.chrome_data) {
        if (auto family = native_browser_from_json_value(dir.family))
            dirs.push_back({ *family, dir.folder, dir.build });
    }
    return dirs;
}

std::vector<DetectedProfile> detect_chrome_style_profiles(ChromeDirs const& dirs)
{
    std::vector<DetectedProfile> profiles;
    for (auto const& dir : dirs) {
        // Named, not bound: clang 14 (the sanitizer build) lets no lambda capture a structured binding.
        auto const family = dir.family;
        auto const& folder = dir.folder;
        auto const build = dir.build;
        std::string const label(display_name(family));
        std::string const source = label + " (Default)";
        auto add = [&](std::string const& shown, fs::path const& profile) {
            auto const path = path_text(profile);
            DetectedProfile found { family, label + " - " + shown, path, label + " profile at " + path,
                source };
            found.build = build;
            profiles.push_back(std::move(found));
        };
        std::optional<LocalStateProfiles> state;
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (!ec)
            state = read_local_state(folder);
        // Opera's main profile is its data folder itself.
        if (!ec && is_opera(family) && path_exists(folder / "Preferences"))
            add("Default", folder);
        // A browser that is not installed, or a folder we may not read, adds nothing.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            auto const& entry = it->path();
            auto const name = path_text(entry.filename());
            // The name the user gave the profile in the browser, as the browser shows it; a folder the
            // browser lists is a profile whatever its name ("--profile-directory=Custom").
            auto own = state ? state->names.find(name) : decltype(state->names.end()) {};
            bool const named = state && own != state->names.end();
            if (name == "Guest Profile" || name == "System Profile" || name.starts_with("."))
                continue;
            if (!named && name != "Default" && !name.starts_with("Profile "))
                continue;
            if (!is_folder(entry))
                continue;
            if (!named && !path_exists(entry / "Preferences") && !path_exists(entry / "Web Data"))
                continue;
            add(named && !own->second.empty() ? own->second : name, entry);
        }
        if (!ec && is_opera(family)) {
            for (auto const& side : opera_side_profiles(folder))
                add(side.name, side.folder);
        }
    }
    return profiles;
}

} // namespace pellora
