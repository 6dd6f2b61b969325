#include "core/links/link_route.h"

#include <sys/stat.h>

#include "core/managed/launch_request.h"

namespace pellora {

Result<LinkRoute> route_link(std::string_view link, LinkRules const& rules)
{
    auto checked = checked_web_address(link);
    if (!checked)
        return fail(checked.error());
    LinkRoute route;
    route.url = clean_link(*checked, rules.cleaning);
    auto address = parse_web_address(route.url);
    if (!address)
        return fail(address.error());
    route.index = first_matching_rule(rules.rules, *address);
    if (!route.index)
        return route;
    route.rule = rules.rules[*route.index];
    struct stat folder { };
    if (::stat(route.rule->profile.path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        auto const& rule = *route.rule;
        auto const shown = rule.pattern.empty() ? rule.host + rule.path : rule.pattern;
        route.note = "The rule for " + shown + " opens "
            + (rule.profile.name.empty() ? rule.profile.path : rule.profile.name)
            + ", which is no longer there";
    }
    return route;
}

Result<LaunchOutcome> follow_route(LinkRoute const& route, RouteStart const& start)
{
    if (!route.rule || route.note)
        return fail(route.note.value_or("No rule takes this link"));
    auto const& profile = route.rule->profile;
    return launch_with_record(start.browsers, start.cooldowns, profile.path, profile.browser, start.running,
        { .url = route.url, .streams = start.streams, .private_window = route.rule->private_window });
}

} // namespace pellora
