/*
 * Sorts incoming links before a window exists: each is routed by the user's rules, then dropped,
 * kept for the picker or started in its profile. Rules, browsers and launch cooldowns are set up
 * once and shared by the whole batch, and a link that fails does not stop the next.
 */
#include "shell/link_clicks.h"

#include <ostream>

#include "core/app_folders.h"
#include "core/links/link_route.h"
#include "core/links/link_rules_store.h"
#include "core/log.h"
#include "platform/app_dirs.h"
#include "platform/browser_table.h"

namespace pellora {

// `refused` is added to, not reset, so the caller sets its starting value. Of three links, one
// refused, one that asks and one started, it grows by one and the answer holds one link.
std::vector<PendingLink> open_links_by_rules(
    std::vector<std::string> const& links, std::ostream& err, int& refused)
{
    auto const folders = app_folders(platform::current_environment());
    auto const rules = read_link_rules(link_rules_file(folders.data)).rules;
    auto const browsers = platform::browser_table();
    LaunchCooldowns cooldowns;
    // The lock links tell whether a browser runs on the folder; reading every process's command line as the
    // Profiles list does would take a click several times as long.
    RunningCheck const running = runs_by_its_locks;
    std::vector<PendingLink> pending;
    for (auto const& link : links) {
        auto route = route_link(link, rules);
        if (!route) {
            err << route.error() << "\n";
            ++refused;
            continue;
        }
        if (route->asks()) {
            pending.push_back({ route->url, route->note });
            continue;
        }
        auto started = follow_route(
            *route, { browsers, cooldowns, running, platform::Streams::Null, platform::Detach::CallerEnds });
        // A link whose start failed is not lost: it goes to the picker with the reason and does
        // not count as refused.
        if (!started) {
            auto const& rule = *route->rule;
            log::get("shell")->warn("[LINKS] the rule for {} could not start {}: {}", rule_match_text(rule),
                rule.profile.name, started.error());
            pending.push_back({ route->url,
                "The rule for " + rule_match_text(rule) + " could not start " + rule.profile.name + ": "
                    + started.error() });
            continue;
        }
        // A warning comes with a start that succeeded, so the link is not queued as well.
        if (started->warning)
            err << *started->warning << "\n";
    }
    return pending;
}

} // namespace pellora
