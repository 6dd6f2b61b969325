/*
 * Decides where a link goes and, as a separate step, carries that decision out. route_link checks
 * and cleans the link, then parses the cleaned text, so the rules match the same address that
 * follow_route later opens. follow_route works from the copy of the rule kept in the route and
 * refuses one that has no rule or carries a note.
 */
#include "core/links/link_route.h"

#include <sys/stat.h>

#include "core/managed/launch_request.h"
#include "core/profile/profile_locks.h"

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
    // stat follows symbolic links, so a link to a folder passes. Any failure of stat counts as
    // gone, and the route keeps its rule and index beside the note.
    if (::stat(route.rule->profile.path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        auto const& rule = *route.rule;
        route.note = "The rule for " + rule_match_text(rule) + " opens "
            + (rule.profile.name.empty() ? rule.profile.path : rule.profile.name)
            + ", which is no longer there";
    }
    return route;
}

bool runs_by_its_locks(std::string const& folder)
{
    std::filesystem::path const path(folder);
    if (chrome_lock_holder(path) || firefox_lock_holder(path))
        return true;
    struct stat state { };
    auto const parent = path.parent_path();
    // The parent's lock counts only when "Local State" lies beside the folder, so a lock in an
    // unrelated parent is not taken for this profile's.
    return ::stat((parent / "Local State").c_str(), &state) == 0 && chrome_lock_holder(parent).has_value();
}

Result<LaunchOutcome> follow_route(LinkRoute const& route, RouteStart const& start)
{
    if (!route.rule || route.note)
        return fail(route.note.value_or("No rule takes this link"));
    auto const& profile = route.rule->profile;
    return launch_with_record(start.browsers, start.cooldowns, profile.path, profile.browser, start.running,
        { .url = route.url,
            .streams = start.streams,
            .private_window = route.rule->private_window,
            .detach = start.detach });
}

} // namespace pellora
