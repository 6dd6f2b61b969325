#include "core/managed/launch_outcome.h"

namespace pellora {

void to_json(nlohmann::ordered_json& out, LaunchOutcome const& outcome)
{
    if (outcome.warning)
        out = { { "warning", *outcome.warning } };
    else
        out = nullptr;
}

} // namespace pellora
