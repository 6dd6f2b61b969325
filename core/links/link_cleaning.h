// core/links/link_cleaning.h: a clicked link made into the address it leads to: the wrappers of
// well-known redirectors taken off, and, when asked, the parameters that only track the click.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"

namespace pellora {

struct LinkCleaning {
    // Take off the wrappers of well-known redirectors (mail and chat services' link checks, search and
    // social sites' exit pages).
    bool unwrap = true;
    // Drop tracking parameters (utm_*, fbclid, gclid, mc_eid, ...) from the query.
    bool strip_tracking = false;

    bool operator==(LinkCleaning const&) const = default;
};

// A change of the setting: the members to change, each free to be left out.
[[nodiscard]] Shape cleaning_change_shape();

template <> struct RecordOf<LinkCleaning> {
    static constexpr std::string_view name = "LinkCleaning";
    static constexpr auto members = std::tuple { member("unwrap", &LinkCleaning::unwrap),
        member("stripTracking", &LinkCleaning::strip_tracking) };
};

// The address a wrapper leads to, when `address` (a checked http or https address) is a link of a
// well-known redirector that carries it as a parameter: Outlook's safe links (url=), Google's /url (q= or
// url=), Facebook's and Instagram's l.php and l. pages (u=), Slack's redirect (url=), YouTube's /redirect
// (q=), LinkedIn's, Reddit's, Steam's and Tumblr's exit pages, DuckDuckGo's /l/ (uddg=) and Proofpoint's
// v2 links (u=, in their own encoding). Wrappers inside wrappers are taken off up to 8 deep. None when it
// is no such link or what it carries is not itself an http or https address (the wrapper is then opened
// as it is).
[[nodiscard]] std::optional<std::string> unwrapped_link(std::string_view address);

// The address without tracking parameters: every "name=value" (or bare "name") piece of the query whose
// name is one of them (compared in any letter case; any name starting with "utm_") is left out, all other
// pieces stay as written and in their order, and a query left empty loses its "?". The fragment stays.
[[nodiscard]] std::string without_tracking(std::string_view address);

// The link as rules see it: unwrapped and stripped as `cleaning` asks. `address` must be a checked http or
// https address, and so is the result.
[[nodiscard]] std::string clean_link(std::string_view address, LinkCleaning const& cleaning);

} // namespace pellora
