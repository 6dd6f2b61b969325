#include "core/profile/profile_info.h"

namespace pellora {

void to_json(nlohmann::ordered_json& out, ProfileInfo const& info)
{
    out = { { "name", info.name }, { "path", info.path }, { "metadata", info.metadata },
        { "isRunning", info.is_running } };
}

} // namespace pellora
