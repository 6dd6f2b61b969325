// core/profile/running_profiles.h: which profile folders the running processes name on their command lines.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/process_table.h"

namespace pellora {

// The folders that browsers run on: every value of an argument "--user-data-dir=<path>" and every
// argument that follows an argument "-profile", as text, without trailing slashes. One pass over the list.
class RunningProfiles {
public:
    explicit RunningProfiles(std::vector<platform::ProcessInfo> const& processes);

    // True when some process names exactly this folder (a trailing slash on either side is allowed);
    // a folder whose path is only a prefix of a named one is not running.
    [[nodiscard]] bool contains(std::string_view path) const;

private:
    std::unordered_set<std::string> m_paths;
};

} // namespace pellora
