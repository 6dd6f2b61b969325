// core/links/link_route.h: where a clicked link goes: cleaned, then the first rule that takes it, or the
// picker; and the start of the rule's profile on it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/links/link_rules.h"
#include "core/managed/launch_cooldowns.h"
#include "core/managed/launch_outcome.h"
#include "core/managed/launch_with_record.h"
#include "core/record.h"
#include "core/result.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

struct LinkRoute {
    // The link as the rules saw it: cleaned as the rules' setting asks.
    std::string url;
    // The first enabled rule that takes it (its place in the list, from 0), and the rule.
    std::optional<std::size_t> index;
    std::optional<LinkRule> rule;
    // Why the picker asks although a rule took the link (its profile is gone); none otherwise.
    std::optional<std::string> note;

    bool operator==(LinkRoute const&) const = default;

    // Whether the picker has to ask: no rule takes the link, or the one that does cannot be followed.
    [[nodiscard]] bool asks() const { return !rule || note.has_value(); }
};

// The route of a link under the rules. Fails with checked_web_address's texts for a link that is not an
// http or https address ("Only http and https addresses can be opened: <text>"). A rule whose profile
// folder is gone leaves the note "The rule for <rule> opens <name>, which is no longer there".
[[nodiscard]] Result<LinkRoute> route_link(std::string_view link, LinkRules const& rules);

// What a start of a rule's profile needs besides the route.
struct RouteStart {
    platform::BrowserTable const& browsers;
    LaunchCooldowns& cooldowns;
    RunningCheck running;
    platform::Streams streams = platform::Streams::Inherit;
    platform::Detach detach = platform::Detach::GoBetween;
};

// Whether a browser runs on the folder, by the lock links browsers keep alone (a Chrome-style browser's
// "SingletonLock" in the folder or in its user-data folder, Firefox's "lock"), without reading the
// process table: what a click has time for. A start on a running folder is handed to that browser.
[[nodiscard]] bool runs_by_its_locks(std::string const& folder);

// Starts the rule's profile on the route's link (in a private window when the rule says so), as the window
// starts a profile on an address (launch_with_record). The route must have a rule and no note. Fails with
// the start's error text.
[[nodiscard]] Result<LaunchOutcome> follow_route(LinkRoute const& route, RouteStart const& start);

template <> struct RecordOf<LinkRoute> {
    static constexpr std::string_view name = "LinkRoute";
    static constexpr auto members
        = std::tuple { member("url", &LinkRoute::url), member("index", &LinkRoute::index),
              member("rule", &LinkRoute::rule), member("note", &LinkRoute::note) };
};

} // namespace pellora
