// core/discovery/detected_profile.h: one browser profile found by discovery.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/discovery/native_browser.h"
#include "core/record.h"

namespace pellora {

struct DetectedProfile {
    NativeBrowser browser = NativeBrowser::Unknown;
    std::string name; // label shown to the user
    std::string path; // the profile folder, as text
    std::string description; // one line naming the family or kind and the path
    std::string source; // "Chrome (Default)" for a browser's own folder, else the source folder's path
    bool is_running = false; // a browser runs on the folder now
    bool browser_installed = true; // the family's browser can be started here

    bool operator==(DetectedProfile const&) const = default;
};

// Written with the members browser, name, path, description, source, is_running and browser_installed, in
// that order.
template <> struct RecordOf<DetectedProfile> {
    using P = DetectedProfile;
    static constexpr std::string_view name = "DetectedProfile";
    static constexpr auto members = std::tuple { member("browser", &P::browser), member("name", &P::name),
        member("path", &P::path), member("description", &P::description), member("source", &P::source),
        member("is_running", &P::is_running), member("browser_installed", &P::browser_installed) };
};

} // namespace pellora
