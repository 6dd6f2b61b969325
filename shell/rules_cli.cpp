/*
 * Lists, adds and removes link rules from the command line, and shows how a link would be routed.
 * All of it works on the one file that rules_file names; add and remove change it through
 * change_link_rules, while list and run_which just read it. The numbers shown count from 1 and are
 * the ones that remove takes. Results go to `out` and errors to `err`, so scripts can read the
 * output by itself.
 */
#include "shell/rules_cli.h"

#include <ostream>

#include "core/bridge/commands/managed.h"
#include "core/bridge/startup.h"
#include "core/links/link_route.h"
#include "core/links/link_rules_store.h"
#include "core/managed/uuid.h"
#include "core/text.h"
#include "core/validate_path.h"
#include "platform/app_dirs.h"

namespace pellora {

namespace {

constexpr char kUsage[] = "usage: pellora rules list [--json]\n"
                          "       pellora rules add HOST PROFILE [--path PREFIX] [--private]\n"
                          "       pellora rules remove N\n";

std::filesystem::path rules_file()
{
    return link_rules_file(app_folders(platform::current_environment()).data);
}

std::string numbered(std::size_t index, LinkRule const& rule)
{
    // Index 0 is shown as "1. ".
    return std::to_string(index + 1) + ". " + rule_summary(rule);
}

int list(bool as_json, std::ostream& out, std::ostream& err)
{
    auto const read = read_link_rules(rules_file());
    // A partly readable file still lists what could be read and answers 0; the warning goes to
    // `err`, so the JSON lines on `out` stay parseable.
    if (read.problem)
        err << "The link rules cannot all be read (" << *read.problem << "); these are the ones that can.\n";
    for (std::size_t i = 0; i < read.rules.rules.size(); ++i) {
        if (as_json)
            out << json(read.rules.rules[i]).dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        else
            out << numbered(i, read.rules.rules[i]) << "\n";
    }
    return 0;
}

Result<LinkRule> new_rule(std::string const& host, std::string const& profile,
    std::optional<std::string> const& path, bool private_window)
{
    // Loads the application's state as a command would, because the profile is chosen from the
    // targets that can be started now.
    auto const folders = app_folders(platform::current_environment());
    auto state = load_app_state(folders);
    auto context = native_context(*state, folders);
    auto targets = commands::start_targets(context);
    if (!targets)
        return fail(targets.error());
    auto target = choose_profile(profile, *targets);
    if (!target)
        return fail(target.error());
    // The rule stores the validated folder, not the path as the target gave it.
    auto folder = validate_path(target->path, context.folders, context.volume_roots);
    if (!folder)
        return fail(folder.error());
    LinkRule rule;
    rule.host = host;
    rule.path = path.value_or("");
    rule.private_window = private_window;
    rule.profile = { path_text(*folder), target->browser, target->name };
    auto checked = checked_rule(std::move(rule));
    if (!checked)
        return fail(checked.error());
    // The id is made last, once the host, path and profile have passed their checks.
    auto id = new_uuid_v4();
    if (!id)
        return fail(id.error());
    checked->id = *id;
    return checked;
}

int add(std::vector<std::string> const& words, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> positional;
    std::optional<std::string> path;
    bool private_window = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--private") {
            private_window = true;
        } else if (words[i] == "--path" && i + 1 < words.size()) {
            // Takes the next word as the prefix and skips it. A "--path" at the end of the line
            // has no next word, falls through to the "--" branch and gets the usage.
            path = words[++i];
        } else if (words[i].starts_with("--path=")) {
            // 7 is the length of "--path=", so "--path=/team" gives "/team".
            path = words[i].substr(7);
        } else if (words[i].starts_with("--")) {
            err << kUsage;
            return 2;
        } else {
            positional.push_back(words[i]);
        }
    }
    if (positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    // Built in full before the rules file is changed, so a refused host or profile writes nothing.
    auto rule = new_rule(positional[0], positional[1], path, private_window);
    if (!rule) {
        err << shown_text(rule.error()) << "\n";
        return 1;
    }
    std::size_t index = 0;
    auto written = change_link_rules(rules_file(), [&](LinkRules& rules) -> Result<void> {
        rules.rules.push_back(*rule);
        // Taken from the list being changed, after the rule is added: with three rules already
        // there the index is 3 and the line printed begins with "4.".
        index = rules.rules.size() - 1;
        return {};
    });
    if (!written) {
        err << shown_text(written.error()) << "\n";
        return 1;
    }
    out << numbered(index, *rule) << "\n";
    return 0;
}

int remove(std::string const& number, std::ostream& err)
{
    std::size_t n = 0;
    // At most nine digits, so the value stays below 1000000000 and stoul cannot overflow. Anything
    // else leaves n at 0, which the range check below refuses.
    bool const numeric = !number.empty() && number.size() < 10
        && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numeric)
        n = std::stoul(number);
    auto written = change_link_rules(rules_file(), [&](LinkRules& rules) -> Result<void> {
        // Checked against the list that is about to change, not one read earlier, so the number
        // and the count in the message fit the same list.
        if (n < 1 || n > rules.rules.size())
            return fail("No rule number " + shown_text(number) + ": there "
                + (rules.rules.size() == 1 ? std::string("is 1 rule")
                                           : "are " + std::to_string(rules.rules.size()) + " rules"));
        // Rule 2 is at begin() + 1; the rules after it move up, so their numbers each drop by one.
        rules.rules.erase(rules.rules.begin() + static_cast<std::ptrdiff_t>(n - 1));
        return {};
    });
    if (!written) {
        err << written.error() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int run_rules(std::vector<std::string> const& words, std::ostream& out, std::ostream& err)
{
    if (words.empty()) {
        err << kUsage;
        return 2;
    }
    auto const& action = words[0];
    // The second word can only be "--json" here, so the count alone tells list which form to
    // print.
    if (action == "list" && (words.size() == 1 || (words.size() == 2 && words[1] == "--json")))
        return list(words.size() == 2, out, err);
    if (action == "add")
        return add({ words.begin() + 1, words.end() }, out, err);
    if (action == "remove" && words.size() == 2)
        return remove(words[1], err);
    err << kUsage;
    return 2;
}

int run_which(std::string const& url, std::ostream& out, std::ostream& err)
{
    auto const read = read_link_rules(rules_file());
    auto route = route_link(url, read.rules);
    if (!route) {
        err << shown_text(route.error()) << "\n";
        return 1;
    }
    out << "link: " << route->url << "\n";
    // A link that no rule takes is a normal answer, not an error, so the status is 0.
    if (!route->rule) {
        out << "rule: none; the picker asks\n";
        return 0;
    }
    auto const& rule = *route->rule;
    // The index is read only after a rule was found; the number is the one that "rules list"
    // shows.
    out << "rule: " << numbered(*route->index, rule) << "\n";
    out << "profile: " << rule.profile.name << " (" << rule.profile.browser << ", " << rule.profile.path
        << ")" << (rule.private_window ? ", in a private window" : "") << "\n";
    if (route->note)
        out << "the picker asks: " << *route->note << "\n";
    return 0;
}

} // namespace pellora
