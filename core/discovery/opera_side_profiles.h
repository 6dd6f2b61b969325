// core/discovery/opera_side_profiles.h: Opera's side profiles, each a folder of its own below the data
// folder's "_side_profiles".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pellora {

struct OperaSideProfile {
    std::string name;
    std::filesystem::path folder;

    bool operator==(OperaSideProfile const&) const = default;
};

// The side profiles of the Opera data folder `data_folder`, sorted by folder name: every folder
// "_side_profiles/<id>" that holds "Preferences" (itself or in its "Default"), named by the "name" of its
// settings file "<id>_sideprofile.json" (inside the folder, else beside it), else by its id. A side profile
// whose settings list the feature "side-profile-clear-on-exit" is wiped by Opera when it quits and is left
// out. Folders and files that cannot be read give nothing or the fallback; never fails.
[[nodiscard]] std::vector<OperaSideProfile> opera_side_profiles(std::filesystem::path const& data_folder);

} // namespace pellora
