/*
 * Judges a path by its text alone, without looking at the disk. The path is lower-cased and split
 * into components once, and a fixed chain of tests then runs over it, the first match deciding the
 * family. Some tests want a whole component, others accept words anywhere in the path. The order
 * of the tests is therefore part of the result: narrow names must come before the broader ones
 * that also match them.
 */
#include "core/discovery/guess_from_path.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/discovery/unicode_lower.h"

namespace pellora {

namespace {

// The components are views into text, so text must not change once it has been split.
struct LowerPath {
    std::string text;
    std::vector<std::string_view> components;

    bool contains(std::string_view word) const { return text.find(word) != std::string::npos; }

    bool contains_any(std::initializer_list<std::string_view> words) const
    {
        return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return contains(word); });
    }

    // Compares whole components, so a name inside a longer one does not count: "opera" is not
    // found in "/srv/operations".
    bool has_component(std::initializer_list<std::string_view> names) const
    {
        return std::any_of(components.begin(), components.end(), [&](std::string_view component) {
            return std::find(names.begin(), names.end(), component) != names.end();
        });
    }
};

LowerPath lower_path(std::string_view path)
{
    LowerPath lower { to_lower_unicode(path), {} };
    std::string_view rest = lower.text;
    for (;;) {
        // Separators at the start, at the end or side by side give empty components: "/a/" becomes
        // "", "a" and "". They match none of the names tested here.
        auto cut = rest.find_first_of("/\\");
        lower.components.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return lower;
}

} // namespace

NativeBrowser guess_from_path(std::string_view path)
{
    auto const p = lower_path(path);
    // A channel's folder is its stable folder's name with the channel added ("Brave-Browser-Beta",
    // "microsoft-edge-dev", "google-chrome-unstable"), so channels are told before the stable browser.
    if (p.has_component({ "brave" }) || p.contains("bravesoftware")) {
        // For "~/.config/BraveSoftware/Brave-Browser-Beta" the outer test matches "bravesoftware"
        // and the channel test then gives BraveBeta; a path with neither channel name is the
        // stable browser.
        if (p.contains("brave-browser-nightly"))
            return NativeBrowser::BraveNightly;
        if (p.contains("brave-browser-beta"))
            return NativeBrowser::BraveBeta;
        return NativeBrowser::Brave;
    }
    if (p.has_component({ "vivaldi-snapshot", "vivaldi snapshot" }))
        return NativeBrowser::VivaldiSnapshot;
    if (p.has_component({ "vivaldi" }))
        return NativeBrowser::Vivaldi;
    // "microsoft-edge" and "opera" are the Linux data folders' names (~/.config/microsoft-edge).
    if (p.contains_any({ "microsoft edge beta", "microsoft-edge-beta", "microsoft\\edge beta" }))
        return NativeBrowser::EdgeBeta;
    if (p.contains_any({ "microsoft edge dev", "microsoft-edge-dev", "microsoft\\edge dev" }))
        return NativeBrowser::EdgeDev;
    // "microsoft-edge" is also the beginning of "microsoft-edge-dev", so this test would claim the
    // channels if it ran before theirs.
    if (p.contains_any({ "microsoft edge", "microsoft\\edge", "microsoft-edge" }))
        return NativeBrowser::Edge;
    // The forks' folders are their own names (~/.librewolf, ~/.var/app/one.ablaze.floorp/.floorp).
    if (p.has_component({ "librewolf", ".librewolf" }) || p.contains("io.gitlab.librewolf-community"))
        return NativeBrowser::LibreWolf;
    if (p.has_component({ "floorp", ".floorp" }) || p.contains("one.ablaze.floorp"))
        return NativeBrowser::Floorp;
    if (p.has_component({ "waterfox", ".waterfox" }) || p.contains("net.waterfox.waterfox"))
        return NativeBrowser::Waterfox;
    // The two words may stand in different components. This must run before the plain Firefox
    // test, which would take a path with a "firefox" component first.
    if (p.contains("firefox") && p.contains("developer"))
        return NativeBrowser::FirefoxDev;
    if (p.has_component({ "firefox" }) || p.contains("mozilla"))
        return NativeBrowser::Firefox;
    // "arc" must be directly followed by "User Data"; a folder merely called "arc" is not enough.
    if (p.contains_any({ "arc/user data", "arc\\user data" }))
        return NativeBrowser::Arc;
    if (p.contains_any({ "operasoftware", "opera stable" })
        || p.has_component({ "opera", "opera-beta", "opera-developer" }))
        return NativeBrowser::Opera;
    // "zen" is an ordinary word, so the component alone does not decide; the profiles folder or
    // ".zen" must appear as well.
    if (p.has_component({ "zen" }) && p.contains_any({ "zen/profiles", "zen\\profiles", ".zen" }))
        return NativeBrowser::Zen;
    // Linux: the legacy ~/.zen and the XDG ~/.config/zen.
    if (p.has_component({ ".zen" }) || p.contains(".config/zen/") || p.text.ends_with(".config/zen"))
        return NativeBrowser::Zen;
    if (p.has_component({ "chromium" }))
        return NativeBrowser::Chromium;
    if (p.contains_any({ "google-chrome-beta", "google/chrome beta", "google\\chrome beta" }))
        return NativeBrowser::ChromeBeta;
    if (p.contains_any({ "google-chrome-unstable", "google/chrome dev", "google\\chrome dev" }))
        return NativeBrowser::ChromeDev;
    // The broadest Chrome test comes last. "google-chrome-beta" holds both words too and would
    // lose its channel here.
    if ((p.contains("google") && p.contains("chrome"))
        || p.has_component({ "chromeprofiles", "chrome-profiles", "chrome_profiles" }))
        return NativeBrowser::Chrome;
    return NativeBrowser::Unknown;
}

} // namespace pellora
