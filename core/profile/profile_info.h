// core/profile/profile_info.h: the summary of one profile folder that a directory scan produces.
#pragma once

#include <filesystem>
#include <string>

#include "core/profile/profile_metadata.h"
#include "core/record.h"

namespace pellora {

struct ProfileInfo {
    std::string name; // the trimmed ".profile-name", else the folder's name
    std::filesystem::path path; // the scanned folder joined with the folder's name
    ProfileMetadata metadata; // all unset when the folder has no readable metadata file
    bool is_running = false; // some process runs a browser on this folder

    bool operator==(ProfileInfo const&) const = default;
};

// Written as {"name", "path", "metadata", "isRunning"}; the path as text (path_text).
template <> struct RecordOf<ProfileInfo> {
    static constexpr std::string_view name = "ProfileInfo";
    static constexpr auto members
        = std::tuple { member("name", &ProfileInfo::name), member("path", &ProfileInfo::path),
              member("metadata", &ProfileInfo::metadata), member("isRunning", &ProfileInfo::is_running) };
};

} // namespace pellora
