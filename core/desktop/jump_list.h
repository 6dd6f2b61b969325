// core/desktop/jump_list.h: the actions of Pellora's own entry among the desktop's applications (the menu a
// right click on its icon shows in GNOME and KDE): one per pinned profile, kept in step with the pins.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/desktop/profile_launchers.h"
#include "core/result.h"
#include "platform/link_handler.h"

namespace pellora {

// The id under which the desktop knows Pellora's own entry: the user's copy in the applications folder
// takes the place of the system's.
inline constexpr char kOwnEntryName[] = "pellora.desktop";

// Gives Pellora's entry one action per pinned profile, in their order: "pellora-profile-<id>", named after
// the profile, starting it with "<word> open <id>". The entry changed is the user's copy in the applications
// folder: one the user has is edited in place (its own keys, groups and actions kept), else a copy is made
// from the installed entry (the first of the system's folders that has one, else a plain entry that starts
// this program) and marked "X-Pellora-Jump-List=true". Once no profile is pinned, a copy Pellora made goes
// again, and the actions leave the user's own. The system's folders are never written. Answers whether the
// entry changed. Fails with "The desktop's folders are not known", the program word's or the file's errors.
[[nodiscard]] Result<bool> sync_jump_list(platform::LinkDesktop const& desktop,
    std::filesystem::path const& base, std::vector<ListedProfile> const& pinned);

} // namespace pellora
