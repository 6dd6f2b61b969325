// core/discovery/detected_profile.h: one browser profile found by discovery.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/discovery/native_browser.h"
#include "core/managed/browser_build.h"
#include "core/record.h"

namespace pellora {

struct DetectedProfile {
    NativeBrowser browser = NativeBrowser::Unknown;
    std::string name; // label shown to the user
    std::string path; // the profile folder, as text
    std::string description; // one line naming the family or kind and the path
    std::string source; // "Chrome (Default)" for a browser's own folder, else the source folder's path
    bool is_running = false; // a browser runs on the folder now
    bool browser_installed = true; // the family's browser can be started here, on this folder
    // How the browser that starts the profile is installed; before that is known (and when none can start
    // it), the build whose data folder holds it.
    platform::BrowserBuild build = platform::BrowserBuild::Native;
    // Why the installed browser cannot start it (a sandbox that cannot open the folder); none when it can,
    // or when the browser is not installed at all.
    std::optional<std::string> start_problem;

    bool operator==(DetectedProfile const&) const = default;
};

// Written with the members browser, name, path, description, source, is_running, browser_installed, build
// and start_problem (null when none), in that order.
template <> struct RecordOf<DetectedProfile> {
    using P = DetectedProfile;
    static constexpr std::string_view name = "DetectedProfile";
    static constexpr auto members = std::tuple { member("browser", &P::browser), member("name", &P::name),
        member("path", &P::path), member("description", &P::description), member("source", &P::source),
        member("is_running", &P::is_running), member("browser_installed", &P::browser_installed),
        member("build", &P::build), member("start_problem", &P::start_problem) };
};

} // namespace pellora
