// core/managed/proxy_setting.h: the proxy a profile's record asks for, read strictly enough to go on a
// browser's command line or into its preferences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/profile_metadata.h"
#include "core/result.h"

namespace pellora {

struct ProxySetting {
    // "http", "socks4" or "socks5".
    std::string scheme = "http";
    // A host name, an IPv4 address or an IPv6 address in brackets ("[::1]").
    std::string host;
    std::uint16_t port = 0;
    // Hosts that bypass the proxy ("*.example.com", "localhost", "10.0.0.0/8", "<local>").
    std::vector<std::string> bypass;

    bool operator==(ProxySetting const&) const = default;
};

// Why an address with a user name or password ("user:pw@host:port") is refused. The text never holds
// the address, which would show the password.
inline constexpr std::string_view kProxyCredentialsRefused
    = "Proxy user names and passwords are never passed to the browser: enter the proxy as host:port, and "
      "the browser asks for them when the proxy does";

// Reads "[scheme://]host:port": the scheme http (the default), socks4 or socks5; the host a DNS name of
// letters, digits and hyphens, an IPv4 address or a bracketed IPv6 address; the port 1 to 65535 in
// decimal. Nothing else is accepted. Fails with kProxyCredentialsRefused for an address with a user part
// ("@"), "Invalid proxy address: <text> (expected host:port)" or "Unsupported proxy scheme: <scheme>".
[[nodiscard]] Result<ProxySetting> parse_proxy(std::string_view text);

// A bypass rule as both browser families take it: letters, digits and ". - _ * : / [ ] < >" only (no
// blanks, commas or semicolons, which separate rules). Fails with "Invalid proxy bypass rule: <rule>".
[[nodiscard]] Result<void> check_bypass_rule(std::string_view rule);

// The record's proxy: none when `proxy` is unset or blank, else the parsed address with the record's
// bypass rules. The record's proxy user name and password are never part of it: no browser takes them
// from a command line or a preference file, so the browser asks for them when the proxy does.
[[nodiscard]] Result<std::optional<ProxySetting>> proxy_from_record(ProfileMetadata const& record);

// The proxy as Chrome-style browsers take it: "--proxy-server=<host:port>" (with "socks5://" and the
// like for a SOCKS proxy) and, when there are rules, "--proxy-bypass-list=<rule;rule>".
[[nodiscard]] std::vector<std::string> chrome_proxy_arguments(ProxySetting const& proxy);

} // namespace pellora
