// shell/common/content_policy.h: the content security policy every page of the interface runs under.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/common/stats_config.h"

namespace pellora {

struct ContentPolicy {
    // Directive name and its sources, in the order they are written.
    std::vector<std::pair<std::string, std::vector<std::string>>> directives;
};

// default-src, style-src, script-src, img-src, font-src and connect-src, in that order; connect-src also
// allows the usage-statistics origin when one is given.
[[nodiscard]] ContentPolicy base_content_policy(std::string_view stats_origin);

// The application's policy: connect-src allows the origin of the usage-statistics service, if there is one.
[[nodiscard]] ContentPolicy app_content_policy(StatsConfig const& stats);

// The policy as one header value: "name sources; name sources".
[[nodiscard]] std::string policy_text(ContentPolicy const& policy);

// The policy for one served page: its nonce added to style-src and script-src, and the hashes of the
// scripts the shell injects ("sha256-...") to script-src.
[[nodiscard]] std::string page_policy_text(
    ContentPolicy const& policy, std::string_view nonce, std::vector<std::string> const& script_hashes);

// A fresh random nonce (base64 of 16 bytes from the system's random source).
[[nodiscard]] std::string make_nonce();

} // namespace pellora
