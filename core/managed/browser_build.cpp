/*
 * Writes a browser build as its build_key text and offers the same keys as a shape's choices, so
 * both agree.
 */
#include "core/managed/browser_build.h"

#include <string>

namespace pellora {

namespace platform {
void to_json(nlohmann::ordered_json& out, BrowserBuild build) { out = std::string(build_key(build)); }
} // namespace platform

Shape ShapeOf<platform::BrowserBuild>::get()
{
    Shape shape { .kind = Shape::Kind::Choice, .name = "BrowserBuild" };
    // A further build must be added here too, or the shape lacks it.
    for (auto build :
        { platform::BrowserBuild::Native, platform::BrowserBuild::Flatpak, platform::BrowserBuild::Snap })
        shape.choices.emplace_back(platform::build_key(build));
    return shape;
}

} // namespace pellora
