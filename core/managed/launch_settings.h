// core/managed/launch_settings.h: changing what a profile's record asks of its launches.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace pellora {

struct LaunchSettings {
    std::optional<std::string> launch_url; // blank or none: no start page
    std::optional<std::string> proxy; // blank or none: no proxy
    std::vector<std::string> proxy_bypass_rules; // blank rules are dropped
};

// Checks the settings as a launch will (checked_web_address, parse_proxy, check_bypass_rule) and saves
// them in the folder's record, every other member unchanged: a blank start page or proxy becomes unset,
// and with the proxy unset the bypass rules go too. Fails with those checks' errors or the metadata
// file's; nothing is written then. `folder` is one the caller has checked and resolved (validate_path).
[[nodiscard]] Result<void> save_launch_settings(
    std::filesystem::path const& folder, LaunchSettings const& settings);

} // namespace pellora
