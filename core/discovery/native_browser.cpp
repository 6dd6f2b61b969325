/*
 * Holds the names of the browser families in one table and answers questions about them. The table
 * is indexed by the enum's numeric value, which lets the same rows serve the lookup of names, the
 * way back from a key to a family, and the list of choices in the shape. The Firefox family is
 * listed by hand, and the Chrome-style families are what remains.
 */
#include "core/discovery/native_browser.h"

#include <array>

namespace pellora {

namespace {

struct Names {
    std::string_view json;
    std::string_view display;
};

// Row i belongs to the enum value i: FirefoxDev is 6, and row 6 is "firefox-dev". A new family
// needs its row at the same position as its enum value, and a larger array size.
constexpr std::array<Names, 21> kNames = { {
    { "chrome", "Chrome" },
    { "brave", "Brave" },
    { "edge", "Edge" },
    { "chromium", "Chromium" },
    { "arc", "Arc" },
    { "firefox", "Firefox" },
    { "firefox-dev", "Firefox Developer Edition" },
    { "zen", "Zen" },
    { "vivaldi", "Vivaldi" },
    { "opera", "Opera" },
    { "chrome-beta", "Chrome Beta" },
    { "chrome-dev", "Chrome Dev" },
    { "brave-beta", "Brave Beta" },
    { "brave-nightly", "Brave Nightly" },
    { "edge-beta", "Edge Beta" },
    { "edge-dev", "Edge Dev" },
    { "vivaldi-snapshot", "Vivaldi Snapshot" },
    { "librewolf", "LibreWolf" },
    { "floorp", "Floorp" },
    { "waterfox", "Waterfox" },
    { "unknown", "Unknown" },
} };
// This checks the number of rows, not their order; two swapped rows would still compile and
// exchange the names of two families.
static_assert(kNames.size() == static_cast<std::size_t>(NativeBrowser::Unknown) + 1);

} // namespace

std::string_view json_value(NativeBrowser browser)
{
    // A value outside the table makes at() throw std::out_of_range.
    return kNames.at(static_cast<std::size_t>(browser)).json;
}

std::string_view display_name(NativeBrowser browser)
{
    return kNames.at(static_cast<std::size_t>(browser)).display;
}

std::optional<NativeBrowser> native_browser_from_json_value(std::string_view value)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].json == value)
            return static_cast<NativeBrowser>(i);
    }
    return std::nullopt;
}

bool is_firefox_family(NativeBrowser browser)
{
    switch (browser) {
    case NativeBrowser::Firefox:
    case NativeBrowser::FirefoxDev:
    case NativeBrowser::Zen:
    case NativeBrowser::LibreWolf:
    case NativeBrowser::Floorp:
    case NativeBrowser::Waterfox:
        return true;
    // A fork missing from the cases above counts as Chrome-style, because is_chrome_style is the
    // negation of this list.
    default:
        return false;
    }
}

bool is_chrome_style(NativeBrowser browser)
{
    return browser != NativeBrowser::Unknown && !is_firefox_family(browser);
}

bool is_firefox_family_key(std::string_view key)
{
    auto const family = native_browser_from_json_value(key);
    return family && is_firefox_family(*family);
}

void to_json(nlohmann::ordered_json& out, NativeBrowser browser) { out = std::string(json_value(browser)); }

Shape ShapeOf<NativeBrowser>::get()
{
    Shape shape { .kind = Shape::Kind::Choice, .name = "NativeBrowser" };
    for (auto const& names : kNames)
        shape.choices.emplace_back(names.json);
    return shape;
}

} // namespace pellora
