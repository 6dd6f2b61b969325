/*
 * Writes a profile summary as an ordered JSON object, with the metadata nested through its own
 * to_json.
 */
#include "core/profile/profile_info.h"

#include "core/text.h"

namespace pellora {

void to_json(nlohmann::ordered_json& out, ProfileInfo const& info)
{
    out = { { "name", info.name }, { "path", path_text(info.path) }, { "metadata", info.metadata },
        { "isRunning", info.is_running } };
}

} // namespace pellora
