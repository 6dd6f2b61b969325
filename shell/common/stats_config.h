// shell/common/stats_config.h: where the usage-statistics service of this build is, if anywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

struct StatsConfig {
    // The service's API address, for example "https://stats.example.org/parse"; empty: no service.
    std::string server_url;
    // The application id the service expects from its clients (not a secret).
    std::string app_id;

    bool operator==(StatsConfig const&) const = default;
};

// "scheme://host[:port]" of an http or https address, lower-cased, or nothing for any other text
// (another scheme, user information, characters a host or port cannot hold).
[[nodiscard]] std::optional<std::string> web_origin(std::string_view url);

using EnvLookup = std::function<char const*(char const*)>;

// The build's settings. Under `automation` the window tests run a service of their own on a port chosen
// at run time: PELLORA_TEST_STATS_URL and PELLORA_TEST_STATS_APP_ID, when set, replace the settings.
// A server address that is not an http or https address leaves the build without a service.
[[nodiscard]] StatsConfig stats_config(StatsConfig build, bool automation, EnvLookup const& env);

// The settings this program was built with (both empty unless configured).
[[nodiscard]] StatsConfig built_stats_config();

} // namespace pellora
