/*
 * Writes a detected profile as a JSON object whose seven members keep the order of the
 * assignments; build and start_problem are not written.
 */
#include "core/discovery/detected_profile.h"

namespace pellora {

void to_json(nlohmann::ordered_json& out, DetectedProfile const& profile)
{
    out = nlohmann::ordered_json::object();
    out["browser"] = profile.browser;
    out["name"] = profile.name;
    out["path"] = profile.path;
    out["description"] = profile.description;
    out["source"] = profile.source;
    out["is_running"] = profile.is_running;
    out["browser_installed"] = profile.browser_installed;
}

} // namespace pellora
