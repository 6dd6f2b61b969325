/*
 * Carries out the link commands on the rules file in the data folder, keeping no copy of the rules
 * between calls. An edit is written as a callback and goes through changed(), which hands it to
 * change_link_rules and builds the reply from the rules that come back. A rule sent by the window
 * passes rule_from_window first, so a refused one never gets as far as the file.
 */
#include "core/bridge/commands/links.h"

#include <algorithm>

#include "core/links/link_rules_store.h"
#include "core/managed/uuid.h"
#include "core/text.h"
#include "core/validate_path.h"

namespace pellora::commands {

namespace {

// The notice stays empty unless given: list_link_rules passes one, while the reply to a change
// carries none.
LinkRulesState state_of(LinkRules const& rules, std::optional<std::string> notice = {})
{
    return { rules.cleaning, rules.rules, std::move(notice) };
}

// The rule the window sent, checked, with its profile's folder resolved.
Result<LinkRule> rule_from_window(Context& context, json const& value)
{
    auto rule = rule_from_json(value);
    // The value is quoted in the failure, and with the replace handler invalid UTF-8 in it is
    // substituted; the default handler would throw here instead.
    if (!rule)
        return fail("Not a rule: " + shown_text(value.dump(-1, ' ', false, json::error_handler_t::replace)));
    auto checked = checked_rule(std::move(*rule));
    if (!checked)
        return fail(checked.error());
    auto folder = validate_path(checked->profile.path, context.folders, context.volume_roots);
    if (!folder)
        return fail(folder.error());
    // The resolved folder replaces the path as sent, so the rule keeps the very path that passed
    // the check.
    checked->profile.path = path_text(*folder);
    return checked;
}

// Gives end() when no rule has the id, so callers must test for that before they write through the
// iterator or erase it.
std::vector<LinkRule>::iterator find_rule(LinkRules& rules, std::string const& id)
{
    return std::find_if(
        rules.rules.begin(), rules.rules.end(), [&](LinkRule const& r) { return r.id == id; });
}

Result<LinkRulesState> changed(Context& context, std::function<Result<void>(LinkRules&)> const& change)
{
    auto written = change_link_rules(link_rules_file(context.folders.data), change);
    if (!written)
        return fail(written.error());
    return state_of(*written);
}

} // namespace

Result<LinkHandlerState> get_link_handler(Context& context)
{
    return link_handler_state(context.link_desktop, context.folders.data);
}

Result<void> enable_link_handler(Context& context)
{
    // The qualifier picks the two-argument function of the outer namespace, not this one of the
    // same name.
    return pellora::enable_link_handler(context.link_desktop, context.folders.data);
}

LinkRulesState list_link_rules(Context& context)
{
    auto const file = link_rules_file(context.folders.data);
    auto read = read_link_rules(file);
    std::optional<std::string> notice;
    // A problem does not fail the command: the readable rules are still returned, with the notice
    // saying why some may be absent.
    if (read.problem)
        notice = "The link rules in " + path_text(file) + " cannot all be read (" + *read.problem
            + "): the rules shown are those that could be, and the file is kept beside it before the next "
              "change";
    return state_of(read.rules, std::move(notice));
}

Result<LinkRulesState> add_link_rule(Context& context, json const& value)
{
    auto rule = rule_from_window(context, value);
    if (!rule)
        return fail(rule.error());
    auto id = new_uuid_v4();
    if (!id)
        return fail(id.error());
    // Set after the checks, replacing whatever id the parsed rule held.
    rule->id = *id;
    return changed(context, [&](LinkRules& rules) -> Result<void> {
        rules.rules.push_back(*rule);
        return {};
    });
}

Result<LinkRulesState> update_link_rule(Context& context, std::string const& id, json const& value)
{
    auto rule = rule_from_window(context, value);
    if (!rule)
        return fail(rule.error());
    // The id comes from the argument and not from the sent value, so an edit cannot change which
    // rule it is.
    rule->id = id;
    return changed(context, [&](LinkRules& rules) -> Result<void> {
        auto found = find_rule(rules, id);
        if (found == rules.rules.end())
            return fail("No such rule: " + shown_text(id));
        *found = *rule;
        return {};
    });
}

Result<LinkRulesState> remove_link_rule(Context& context, std::string const& id)
{
    return changed(context, [&](LinkRules& rules) -> Result<void> {
        auto found = find_rule(rules, id);
        if (found == rules.rules.end())
            return fail("No such rule: " + shown_text(id));
        rules.rules.erase(found);
        return {};
    });
}

Result<LinkRulesState> move_link_rule(Context& context, std::string const& id, std::uint32_t index)
{
    return changed(context, [&](LinkRules& rules) -> Result<void> {
        auto found = find_rule(rules, id);
        if (found == rules.rules.end())
            return fail("No such rule: " + shown_text(id));
        // Taken out before the erase, which destroys the element and shifts those after it.
        auto rule = std::move(*found);
        rules.rules.erase(found);
        // The index counts places in the list without the moved rule. With A B C D, moving A to 2
        // leaves B C D and gives B C A D; index 9 is cut to 3, the size after the erase, and gives
        // B C D A.
        auto const place = std::min<std::size_t>(index, rules.rules.size());
        rules.rules.insert(rules.rules.begin() + static_cast<std::ptrdiff_t>(place), std::move(rule));
        return {};
    });
}

Result<LinkRulesState> set_link_cleaning(Context& context, json const& cleaning)
{
    return changed(context, [&](LinkRules& rules) -> Result<void> {
        // A member that is missing or not a boolean leaves its setting as it was, so the window
        // may send just one of the two.
        if (auto unwrap = cleaning.find("unwrap"); unwrap != cleaning.end() && unwrap->is_boolean())
            rules.cleaning.unwrap = unwrap->get<bool>();
        if (auto strip = cleaning.find("stripTracking"); strip != cleaning.end() && strip->is_boolean())
            rules.cleaning.strip_tracking = strip->get<bool>();
        return {};
    });
}

Result<LinkRoute> check_link(Context& context, std::string const& url)
{
    // Reads the file anew, so the answer follows the saved rules and not those a window may still
    // show.
    return route_link(url, read_link_rules(link_rules_file(context.folders.data)).rules);
}

} // namespace pellora::commands
