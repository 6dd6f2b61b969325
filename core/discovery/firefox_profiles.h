// core/discovery/firefox_profiles.h: the profiles Firefox-family browsers list in their "profiles.ini".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/discovery/detected_profile.h"

namespace pellora {

// One [Profile...] section of a "profiles.ini" as far as discovery reads it.
struct ProfilesIniEntry {
    std::optional<std::string> name;
    std::optional<std::string> path;
    std::optional<bool> is_relative; // none when the section has no IsRelative line

    bool operator==(ProfilesIniEntry const&) const = default;
};

// The entries of a "profiles.ini" text in file order. A line starting with "[Profile" opens a new entry;
// other sections ([General], [Install...]) do not end one. Keys are case-sensitive and lines are trimmed
// first. The entry that is open before the first [Profile...] line is included (it has a path only when
// the file has Path lines before any profile section).
[[nodiscard]] std::vector<ProfilesIniEntry> parse_profiles_ini(std::string_view text);

// The profiles that `folder`/profiles.ini lists whose folders exist, in file order, labelled with
// `label` ("Firefox - default-release", "Firefox Profile" when unnamed). Relative paths are taken from
// `folder`. Empty when the folder is absent or missing or the file cannot be read; never fails.
[[nodiscard]] std::vector<DetectedProfile> detect_firefox_from_dir(
    std::optional<std::filesystem::path> const& folder, NativeBrowser family, std::string const& label);

// The three browsers' own folders of this platform, labelled "Firefox", "Firefox Dev" and "Zen".
[[nodiscard]] std::vector<DetectedProfile> detect_firefox_profiles();
[[nodiscard]] std::vector<DetectedProfile> detect_firefox_dev_profiles();
[[nodiscard]] std::vector<DetectedProfile> detect_zen_profiles();

} // namespace pellora
