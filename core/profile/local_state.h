// core/profile/local_state.h: what a Chrome-style browser's "Local State" says about its profiles.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pellora {

// The profile part of the "Local State" file at the top of a Chrome-style user-data folder.
struct LocalStateProfiles {
    // Profile folder name ("Default", "Profile 1") to the name the browser shows for it ("Work").
    std::map<std::string, std::string> names;
    // The profiles open in the browser's last (or current) session.
    std::vector<std::string> last_active;
    // The profile the browser opens when it is started without --profile-directory.
    std::optional<std::string> last_used;

    bool operator==(LocalStateProfiles const&) const = default;
};

// Reads `data_folder`/"Local State"; none when the file is missing, unreadable or not a JSON object.
// Members of the wrong type are left out.
[[nodiscard]] std::optional<LocalStateProfiles> read_local_state(std::filesystem::path const& data_folder);

// The profiles the browser opens when it runs on the folder without --profile-directory: the last
// session's, else the last used one, else "Default".
[[nodiscard]] std::vector<std::string> profiles_opened_by_default(
    std::optional<LocalStateProfiles> const& state);

} // namespace pellora
