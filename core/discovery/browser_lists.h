// core/discovery/browser_lists.h: the lists in which a browser keeps its profiles (a Chrome-style
// browser's "Local State", a Firefox-family browser's "profiles.ini", "installs.ini" and profile-group
// stores), and taking a deleted profile folder out of them, so that the browser does not bring it back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app_folders.h"
#include "core/discovery/native_browser.h"
#include "core/result.h"

namespace pellora {

// What taking one profile folder out of its browser's lists changes.
struct BrowserListEdit {
    // The browser and the data folder whose lists name the profile.
    NativeBrowser family = NativeBrowser::Unknown;
    std::filesystem::path data_folder;
    // Every folder the browser may run on in that data folder (the data folder itself for a Chrome-style
    // browser), for telling whether the browser runs there now.
    std::vector<std::filesystem::path> folders_in_use_check;

    struct FileChange {
        std::filesystem::path file;
        std::string original;
        std::string replacement;
    };
    std::vector<FileChange> files;

    struct StoreRow {
        std::filesystem::path store;
        std::int64_t id = 0;
    };
    std::vector<StoreRow> rows;
};

// The changes that take the folder `profile` out of its browser's lists: for a profile of a Chrome-style
// user-data folder (its parent holds "Local State", it holds none), the parent's "Local State"; for a
// Firefox-family profile, the first data folder among the browsers' own (`folders`) and the profile's
// parent and grandparent whose "profiles.ini", "installs.ini" or profile-group stores name it. None when
// no list names it. Fails with "Cannot read <file>: <reason>" when a list that may name it cannot be read,
// since deleting the folder would then leave it listed.
[[nodiscard]] Result<std::optional<BrowserListEdit>> plan_browser_list_edit(
    std::filesystem::path const& profile, AppFolders const& folders);

// Makes the changes: each file replaced atomically with its original kept beside it (replace_browser_file),
// each store row removed with a backup of the store (remove_profile_group_member). Fails with the first
// failure; the changes made before it stay made.
[[nodiscard]] Result<void> apply_browser_list_edit(BrowserListEdit const& edit);

} // namespace pellora
