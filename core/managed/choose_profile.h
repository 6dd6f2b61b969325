// core/managed/choose_profile.h: finding the one profile a user means by a name, an id or a path.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"

namespace pellora {

// A profile that can be started: a library profile (id = its folder's name) or a discovered one (id =
// its path, the only name it has that is sure to be its own).
struct ProfileTarget {
    std::string id;
    std::string name;
    std::string path;
    std::string browser;

    bool operator==(ProfileTarget const&) const = default;
};

// The target whose id or path is `wanted`, else the one whose name is `wanted`, else the one whose name
// is `wanted` ignoring the case of ASCII letters. Fails with "No profile is named or has the id
// "<wanted>"" or, when a name fits several, "Several profiles are named "<wanted>"; use one of their
// ids: <id>, <id>" (every one that fits, in the targets' order).
[[nodiscard]] Result<ProfileTarget> choose_profile(
    std::string const& wanted, std::vector<ProfileTarget> const& targets);

} // namespace pellora
