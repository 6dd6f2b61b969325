/*
 * Settles which statistics service to use: the build's settings come in, test variables may
 * replace them, and an address that fails the origin check is dropped. The same check yields the
 * origin in a normal form, so callers can use it directly as a policy source.
 */
#include "shell/common/stats_config.h"

#include <algorithm>
#include <cctype>

namespace pellora {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool host_char(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; }

} // namespace

std::optional<std::string> web_origin(std::string_view url)
{
    auto const scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos)
        return std::nullopt;
    auto const scheme = lower(url.substr(0, scheme_end));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    auto rest = url.substr(scheme_end + 3);
    // Without any of these characters the whole rest is the authority.
    auto const authority = rest.substr(0, rest.find_first_of("/?#"));

    std::string_view host = authority, port;
    if (authority.starts_with("[")) {
        // An IPv6 literal: [hex digits and colons], then an optional port.
        auto const close = authority.find(']');
        // A position of 1 means empty brackets, "[]".
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        if (!std::ranges::all_of(authority.substr(1, close - 1),
                [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }))
            return std::nullopt;
        // The brackets stay part of the host: "[::1]:8080" gives host "[::1]" and port "8080".
        host = authority.substr(0, close + 1);
        auto const after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(":"))
            return std::nullopt;
        port = after.empty() ? after : after.substr(1);
        if (!after.empty() && port.empty())
            return std::nullopt;
    } else {
        auto const colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty())
                return std::nullopt;
        }
        // "@" is not a host character, so "user@host" fails here; "user:pw@host" splits at its
        // colon and fails the digit check on the port below.
        if (host.empty() || !std::ranges::all_of(host, host_char))
            return std::nullopt;
    }
    // An empty port passes, meaning none was given; a colon with nothing behind it has already
    // been refused.
    if (port.size() > 5 || !std::ranges::all_of(port, [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    auto origin = scheme + "://" + lower(host);
    if (!port.empty())
        origin += ":" + std::string(port);
    return origin;
}

StatsConfig stats_config(StatsConfig build, bool automation, EnvLookup const& env)
{
    if (automation) {
        // An unset variable comes back as null and leaves the build's value; one set to an empty
        // text replaces it.
        if (char const* url = env("PELLORA_TEST_STATS_URL"))
            build.server_url = url;
        if (char const* app_id = env("PELLORA_TEST_STATS_APP_ID"))
            build.app_id = app_id;
    }
    // Comes after the replacements so that a test address is checked as well. The application id
    // is left as it is.
    if (!web_origin(build.server_url))
        build.server_url.clear();
    return build;
}

StatsConfig built_stats_config() { return { PELLORA_STATS_URL, PELLORA_STATS_APP_ID }; }

} // namespace pellora
