// core/managed/profile.h: a profile of the application's own library, as the user interface sees it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/managed/browser_build.h"
#include "core/profile/profile_info.h"
#include "core/record.h"

namespace pellora {

struct Profile {
    std::string id; // the folder's own name: a version-4 UUID for profiles the library made
    std::string name; // display name
    std::string browser; // browser family key, "chrome" when the metadata does not say
    std::filesystem::path path; // full path of the folder
    std::string created_at; // RFC 3339, empty when not recorded
    std::optional<std::string> last_launched; // RFC 3339 of the last launch by id
    bool is_running = false; // a browser runs on the folder now
    // How the browser that starts it is installed (native when it is not installed).
    platform::BrowserBuild build = platform::BrowserBuild::Native;

    bool operator==(Profile const&) const = default;
};

// The library's view of a scanned folder: id from the path's last component, browser and times from
// the metadata, whether it runs from the scan.
[[nodiscard]] Profile from_info(ProfileInfo const& info);

// Written as {"id", "name", "browser", "path", "created_at", "last_launched", "is_running", "build"},
// last_launched null when unset.
template <> struct RecordOf<Profile> {
    static constexpr std::string_view name = "Profile";
    static constexpr auto members = std::tuple { member("id", &Profile::id), member("name", &Profile::name),
        member("browser", &Profile::browser), member("path", &Profile::path),
        member("created_at", &Profile::created_at), member("last_launched", &Profile::last_launched),
        member("is_running", &Profile::is_running), member("build", &Profile::build) };
};

} // namespace pellora
