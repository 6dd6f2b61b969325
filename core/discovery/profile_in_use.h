// core/discovery/profile_in_use.h: whether a profile folder may be deleted now, or a browser runs on it
// (or on the data folder whose lists name it) and would bring it back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/app_folders.h"
#include "core/discovery/browser_lists.h"
#include "core/profile/running_profiles.h"

namespace pellora {

// The name of the browser a profile folder belongs to, for messages: the family of the lists that name it,
// else of its metadata file, else Firefox for a folder holding "prefs.js", else what its path names;
// "a browser" when nothing tells.
[[nodiscard]] std::string browser_shown_for(std::filesystem::path const& folder,
    std::optional<BrowserListEdit> const& lists, AppFolders const& folders);

// Why the folder may not be deleted now, with `shown` (the profile as the user knows it) in the text:
// "<shown> is in use by <browser>; close it first" when a browser runs on it (the running detection of the
// profile list), "<browser> is running on <data folder>; close it first to delete <shown>" when the
// browser whose lists name it runs on their data folder (the lists may only change while it does not);
// none when it may be deleted.
[[nodiscard]] std::optional<std::string> in_use_refusal(std::filesystem::path const& canonical,
    std::string const& shown, std::optional<BrowserListEdit> const& lists, RunningProfiles const& running,
    AppFolders const& folders);

} // namespace pellora
