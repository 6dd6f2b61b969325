// core/bridge/commands/desktop.h: the bodies of the commands that put profiles where the desktop starts
// programs: a launcher of its own per profile among the applications, and the pinned profiles as actions of
// Pellora's own entry.
#pragma once

#include <string>
#include <vector>

#include "core/bridge/context.h"
#include "core/desktop/profile_launchers.h"
#include "core/result.h"

namespace pellora::commands {

// The launchers Pellora made, in the order of their ids.
[[nodiscard]] std::vector<ProfileLauncher> list_profile_launchers(Context& context);

// Writes the launcher of the profile in `folder` (resolved and checked by the bridge), named `name`, with the
// icons the window drew (checked_profile_icons).
[[nodiscard]] Result<ProfileLauncher> add_profile_launcher(Context& context,
    std::filesystem::path const& folder, std::string const& name, std::vector<std::string> const& icons);

// Removes the launcher `id` and its icons.
[[nodiscard]] Result<void> remove_profile_launcher(Context& context, std::string const& id);

// The profiles the window lists, as two lists of the same length (`paths[i]` is named `names[i]`): each
// launcher takes its profile's name now, and the launchers of profiles that are gone go. Fails with
// "The paths and the names differ in number".
[[nodiscard]] Result<std::vector<ProfileLauncher>> sync_profile_launchers(
    Context& context, std::vector<std::string> const& paths, std::vector<std::string> const& names);

// The pinned profiles, in their order, as two lists of the same length: Pellora's own entry gets one action
// each (sync_jump_list). Answers whether the entry changed.
[[nodiscard]] Result<bool> set_jump_list(
    Context& context, std::vector<std::string> const& paths, std::vector<std::string> const& names);

} // namespace pellora::commands
