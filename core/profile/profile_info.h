// core/profile/profile_info.h: the summary of one profile folder that a directory scan produces.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/profile/profile_metadata.h"

namespace pellora {

struct ProfileInfo {
    std::string name; // the trimmed ".profile-name", else the folder's name
    std::filesystem::path path; // the scanned folder joined with the folder's name
    ProfileMetadata metadata; // all unset when the folder has no readable metadata file
    bool is_running = false; // some process runs a browser on this folder

    bool operator==(ProfileInfo const&) const = default;
};

// {"name", "path", "metadata", "isRunning"} in that order; the path as text (path_text).
void to_json(nlohmann::ordered_json& out, ProfileInfo const& info);

} // namespace pellora
