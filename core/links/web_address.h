// core/links/web_address.h: an http or https address taken apart, with its host in the one form rules
// compare (lower case, international names in their ASCII form).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace pellora {

struct WebAddress {
    std::string scheme; // "http" or "https"
    // Lower case, without a final dot; an international name as "xn--" labels (host_ascii); an IPv6
    // address with its brackets.
    std::string host;
    // The port when it is not the scheme's own (80, 443).
    std::optional<std::uint16_t> port;
    // From the first "/" after the host up to "?" or "#", exactly as written; "/" when there is none.
    std::string path;
    // After "?" up to "#", exactly as written; none without a "?".
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool operator==(WebAddress const&) const = default;

    // The port the address reaches: its own or the scheme's.
    [[nodiscard]] std::uint16_t effective_port() const { return port.value_or(scheme == "https" ? 443 : 80); }
    // "host" or "host:port" as rules name it.
    [[nodiscard]] std::string host_and_port() const;
    // The address as text again: the scheme and host in their compared form, the rest as written.
    [[nodiscard]] std::string text() const;
};

// The address taken apart; its text must pass checked_web_address first. Fails with "Invalid address:
// <text>" for a host that is empty or not a name, an IPv4 or a bracketed IPv6 address, or a port that is
// not a number from 1 to 65535.
[[nodiscard]] Result<WebAddress> parse_web_address(std::string_view text);

// A host name as rules compare it: lower-cased by Unicode's mapping, the ideographic full stops taken for
// dots, a final dot dropped, and each label with non-ASCII characters in its Punycode form with the "xn--"
// prefix ("Bücher.example" becomes "xn--bcher-kva.example"). None for a name that is empty, not UTF-8 or
// holds a character no host name may.
[[nodiscard]] std::optional<std::string> host_ascii(std::string_view host);

// The label's code points in Punycode (RFC 3492), without the prefix ("bücher" gives "bcher-kva").
[[nodiscard]] std::string punycode_encode(std::u32string_view label);

} // namespace pellora
