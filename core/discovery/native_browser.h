// core/discovery/native_browser.h: the browser families that discovery tells apart.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/shape.h"

namespace pellora {

// In this order; the order is also the numeric order of the values.
enum class NativeBrowser {
    Chrome,
    Brave,
    Edge,
    Chromium,
    Arc,
    Firefox,
    FirefoxDev,
    Zen,
    Vivaldi,
    Opera,
    // The other channels of the browsers above and the Firefox forks, each a browser of its own.
    ChromeBeta,
    ChromeDev,
    BraveBeta,
    BraveNightly,
    EdgeBeta,
    EdgeDev,
    VivaldiSnapshot,
    LibreWolf,
    Floorp,
    Waterfox,
    Unknown,
};

// The family's JSON value: "chrome", "brave", "edge", "chromium", "arc", "firefox", "firefox-dev", "zen",
// "vivaldi", "opera", "chrome-beta", "chrome-dev", "brave-beta", "brave-nightly", "edge-beta", "edge-dev",
// "vivaldi-snapshot", "librewolf", "floorp", "waterfox" or "unknown".
[[nodiscard]] std::string_view json_value(NativeBrowser browser);

// The family's name in labels: "Chrome", "Brave", "Edge", "Chromium", "Arc", "Firefox", "Firefox Developer
// Edition", "Zen", "Vivaldi", "Opera", "Chrome Beta", "Chrome Dev", "Brave Beta", "Brave Nightly", "Edge
// Beta", "Edge Dev", "Vivaldi Snapshot", "LibreWolf", "Floorp", "Waterfox" or "Unknown".
[[nodiscard]] std::string_view display_name(NativeBrowser browser);

// The family whose JSON value is exactly `value`; none for any other text.
[[nodiscard]] std::optional<NativeBrowser> native_browser_from_json_value(std::string_view value);

// True for the families that run on a Chrome-style user-data folder (all but the Firefox family and
// unknown).
[[nodiscard]] bool is_chrome_style(NativeBrowser browser);

// True for Firefox and the browsers built from it (the developer edition, Zen, LibreWolf, Floorp,
// Waterfox): they run on a profile folder listed in a profiles.ini.
[[nodiscard]] bool is_firefox_family(NativeBrowser browser);
// The same for a browser key; false for a key that names no family.
[[nodiscard]] bool is_firefox_family_key(std::string_view key);

// Families are written to JSON as their JSON value and never read back.
void to_json(nlohmann::ordered_json& out, NativeBrowser browser);

// One of the families' JSON values.
template <> struct ShapeOf<NativeBrowser> {
    static Shape get();
};

} // namespace pellora
