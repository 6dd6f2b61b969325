// core/bridge/commands/links.h: the bodies of the commands of Pellora as the desktop's handler of web links:
// the Settings switch, the rules that pick a profile for a link, and which profile a link gets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/links/link_handler.h"
#include "core/links/link_route.h"
#include "core/links/link_rules.h"
#include "core/record.h"

namespace pellora {

// The rules as the window shows them.
struct LinkRulesState {
    LinkCleaning cleaning;
    std::vector<LinkRule> rules;
    // Said once the rules file was found damaged: what is shown is what could be read.
    std::optional<std::string> notice;

    bool operator==(LinkRulesState const&) const = default;
};

template <> struct RecordOf<LinkRulesState> {
    static constexpr std::string_view name = "LinkRulesState";
    static constexpr auto members = std::tuple { member("cleaning", &LinkRulesState::cleaning),
        member("rules", &LinkRulesState::rules), member("notice", &LinkRulesState::notice) };
};

} // namespace pellora

namespace pellora::commands {

[[nodiscard]] Result<LinkHandlerState> get_link_handler(Context& context);
// Makes the desktop's program (this very program, or the command beside the window) its handler of web
// links.
[[nodiscard]] Result<void> enable_link_handler(Context& context);

// The rules in their order, with a notice when the file could not be read whole.
[[nodiscard]] LinkRulesState list_link_rules(Context& context);

// A rule as the window sends it ({host, subdomains, path, pattern, profile: {path, browser, name}, private,
// enabled}), checked (checked_rule) and appended with a new id. Its profile's folder must pass
// validate_path and is stored resolved. Fails with the check's texts or the store's.
[[nodiscard]] Result<LinkRulesState> add_link_rule(Context& context, json const& rule);
// Replaces the rule of that id, keeping its place; fails with "No such rule: <id>" when there is none.
[[nodiscard]] Result<LinkRulesState> update_link_rule(
    Context& context, std::string const& id, json const& rule);
[[nodiscard]] Result<LinkRulesState> remove_link_rule(Context& context, std::string const& id);
// Moves the rule of that id to the place `index` (from 0; past the end means last).
[[nodiscard]] Result<LinkRulesState> move_link_rule(
    Context& context, std::string const& id, std::uint32_t index);
// {unwrap, stripTracking}: each member that is a boolean is set.
[[nodiscard]] Result<LinkRulesState> set_link_cleaning(Context& context, json const& cleaning);

// Which rule and profile a link would get, without starting anything: the link cleaned, the rule that
// takes it and why the picker asks anyway.
[[nodiscard]] Result<LinkRoute> check_link(Context& context, std::string const& url);

} // namespace pellora::commands
