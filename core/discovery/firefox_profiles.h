// core/discovery/firefox_profiles.h: the profiles Firefox-family browsers list in their "profiles.ini".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/discovery/detected_profile.h"
#include "platform/browser_data_dirs.h"

namespace pellora {

// One [Profile...] section of a "profiles.ini" as far as discovery reads it.
struct ProfilesIniEntry {
    std::optional<std::string> name;
    std::optional<std::string> path;
    std::optional<bool> is_relative; // none when the section has no IsRelative line
    // The profile group the entry stands for (Firefox's own profile switcher): its Path is then the
    // member the browser used last, and its Name the group's, not that member's.
    std::optional<std::string> store_id;

    bool operator==(ProfilesIniEntry const&) const = default;
};

// The entries of a "profiles.ini" text in file order. A line starting with "[Profile" opens a new entry;
// other sections ([General], [Install...]) do not end one. Keys are case-sensitive and lines are trimmed
// first. The entry that is open before the first [Profile...] line is included (it has a path only when
// the file has Path lines before any profile section).
[[nodiscard]] std::vector<ProfilesIniEntry> parse_profiles_ini(std::string_view text);

// One profile that a "profiles.ini" lists: its name (possibly empty) and its folder, relative paths taken
// from the folder holding the file. Folders that do not exist are included.
struct ProfilesIniFolder {
    std::string name;
    std::filesystem::path folder;
    std::optional<std::string> store_id;
};

// The profiles `folder`/profiles.ini lists, in file order; empty when the file cannot be read.
[[nodiscard]] std::vector<ProfilesIniFolder> read_profiles_ini(std::filesystem::path const& folder);

// Every profile of a Firefox-family data folder, in file order: an entry of its
// profiles.ini under its Name, and in place of an entry that stands for a profile group, every member of
// the group under the member's own name, as the group's store lists them. A group's entry whose store
// cannot be read, or does not list the entry's folder, is given under its folder's name, never under the
// group's. Folders that do not exist are included; empty when profiles.ini cannot be read.
[[nodiscard]] std::vector<ProfilesIniFolder> firefox_profiles_in(std::filesystem::path const& folder);

// The label of a Firefox-family browser in the texts of its profiles: "Firefox Dev" for the developer
// edition, else the family's display name ("Firefox", "Zen", "LibreWolf").
[[nodiscard]] std::string firefox_label(NativeBrowser family);

// The profiles that firefox_profiles_in lists whose folders exist, in file order, labelled with
// `label` ("Firefox - default-release", "Firefox Profile" when unnamed) and carrying `build`. Relative
// paths are taken from `folder`. In Firefox's own folder the profile "dev-edition-default" is the
// developer edition's, which shares that folder: it is of that family, labelled "Firefox Dev". Empty when
// the folder is absent or missing or the file cannot be read; never fails.
[[nodiscard]] std::vector<DetectedProfile> detect_firefox_from_dir(
    std::optional<std::filesystem::path> const& folder, NativeBrowser family, std::string const& label,
    platform::BrowserBuild build = platform::BrowserBuild::Native);
// The same for several folders, one after the other.
[[nodiscard]] std::vector<DetectedProfile> detect_firefox_from_dirs(
    std::vector<std::filesystem::path> const& folders, NativeBrowser family, std::string const& label);

// The named profiles of every Firefox-family browser's own folders, for "-P <name>" on a command line.
[[nodiscard]] std::vector<ProfilesIniFolder> firefox_family_named_profiles(
    platform::FirefoxFamilyDirs const& dirs);

// The profiles of every Firefox-family browser's own folders, in the folders' order, each labelled by
// firefox_label of its family.
[[nodiscard]] std::vector<DetectedProfile> detect_firefox_family_profiles(
    platform::FirefoxFamilyDirs const& dirs);

} // namespace pellora
