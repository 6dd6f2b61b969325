// core/managed/browser_build.h: how a browser is installed, as records write it ("native", "flatpak",
// "snap").
#pragma once

#include <nlohmann/json.hpp>

#include "core/shape.h"
#include "platform/browser_table.h"

namespace pellora {

namespace platform {
// Written as its key; never read back.
void to_json(nlohmann::ordered_json& out, BrowserBuild build);
} // namespace platform

template <> struct ShapeOf<platform::BrowserBuild> {
    static Shape get();
};

} // namespace pellora
