// core/discovery/profile_source_store.h: the user's list of profile source folders.
#pragma once

#include <string>
#include <vector>

namespace pellora {

struct ProfileSourceStore {
    std::vector<std::string> sources;

    bool operator==(ProfileSourceStore const&) const = default;
};

} // namespace pellora
