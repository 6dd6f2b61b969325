// core/desktop/profile_launchers.h: a profile among the desktop's applications: an entry of its own in the
// user's applications folder that starts it through Pellora (and takes a link to open in it), named after
// the profile, with its own icon and the window class its browser windows carry.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/record.h"
#include "core/result.h"
#include "platform/link_handler.h"

namespace pellora {

struct ProfileLauncher {
    // The profile's desktop id (profile_desktop_id): the entry is "pellora-profile-<id>.desktop".
    std::string id;
    // The profile's folder, resolved, as the entry records it.
    std::string path;
    // The name the entry shows.
    std::string name;

    bool operator==(ProfileLauncher const&) const = default;
};

template <> struct RecordOf<ProfileLauncher> {
    static constexpr std::string_view name = "ProfileLauncher";
    static constexpr auto members = std::tuple { member("id", &ProfileLauncher::id),
        member("path", &ProfileLauncher::path), member("name", &ProfileLauncher::name) };
};

// A profile as the window lists it: its folder and its name.
using ListedProfile = std::pair<std::string, std::string>;

// The entry's text: "Exec=<word> open <id> %u" (the word as program_exec_word gives it), the name, the icon
// and StartupWMClass "pellora-profile-<id>", and the folder in "X-Pellora-Profile".
[[nodiscard]] std::string profile_launcher_entry(
    std::string const& word, std::string const& id, std::string const& name, std::string const& folder);

// The launchers Pellora made, in the order of their ids: every "pellora-profile-<id>.desktop" of the
// applications folder that records its folder. Nothing for a desktop whose folders are unknown.
[[nodiscard]] std::vector<ProfileLauncher> list_profile_launchers(platform::LinkDesktop const& desktop);

// Writes (or replaces) the launcher of the profile in `folder` (resolved; `base` is the library's folder,
// for its id) under `name`, with `icons` as the window drew them (checked_profile_icons). Fails with the
// icons' errors, "The desktop's folders are not known", "Pellora's path cannot be written into a desktop
// entry" or "Failed to write the launcher: <system text>".
[[nodiscard]] Result<ProfileLauncher> add_profile_launcher(platform::LinkDesktop const& desktop,
    std::filesystem::path const& base, std::filesystem::path const& folder, std::string const& name,
    std::vector<std::string> const& icons);

// Removes the launcher `id` and its icons (a missing one is no failure). Fails with "Invalid launcher id:
// <id>" or "Failed to remove the launcher: <system text>".
[[nodiscard]] Result<void> remove_profile_launcher(
    platform::LinkDesktop const& desktop, std::string const& id);

// Keeps the launchers in step with the profiles: one whose folder is listed gets the listed name (and the
// program's path as it is now) when they changed; one whose folder is gone goes, with its icons. Answers the
// launchers as they are then. A launcher that cannot be rewritten stays as it was.
[[nodiscard]] std::vector<ProfileLauncher> sync_profile_launchers(
    platform::LinkDesktop const& desktop, std::vector<ListedProfile> const& listed);

// Removes the launchers whose folders are gone (after a deletion).
void drop_launchers_of_gone_profiles(platform::LinkDesktop const& desktop);

} // namespace pellora
