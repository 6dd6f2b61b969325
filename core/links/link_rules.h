// core/links/link_rules.h: which profile a clicked link opens in without asking: an ordered list of
// rules, the first that matches wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/links/link_cleaning.h"
#include "core/links/web_address.h"
#include "core/record.h"
#include "core/result.h"

namespace pellora {

// The profile a rule opens links in: a library profile or a discovered one, by its folder.
struct RuleProfile {
    std::string path;
    std::string browser;
    // As the user knew it when the rule was made, for showing the rule.
    std::string name;

    bool operator==(RuleProfile const&) const = default;
};

struct LinkRule {
    std::string id;
    bool enabled = true;
    // Matched by host: "example.org" or "example.org:8080" (only that port then; without one any port),
    // an international name in either form.
    std::string host;
    // The host's subdomains match too ("docs.example.org" for "example.org").
    bool subdomains = true;
    // Only paths starting with this one, at a "/" ("/docs" takes "/docs" and "/docs/a", not "/docsx");
    // empty for every path.
    std::string path;
    // For experts, instead of a host: the whole address as a pattern in which "*" stands for any run of
    // characters, compared in any letter case; without "://" it is compared with the address without its
    // scheme. The query counts, the fragment does not.
    std::string pattern;
    RuleProfile profile;
    bool private_window = false;

    bool operator==(LinkRule const&) const = default;
};

// What the window and the command line edit: the rules and the cleaning of links before they meet them.
struct LinkRules {
    LinkCleaning cleaning;
    std::vector<LinkRule> rules;

    bool operator==(LinkRules const&) const = default;
};

// Whether the rule takes the address. A disabled rule or one whose host or pattern cannot be used takes
// nothing.
[[nodiscard]] bool rule_matches(LinkRule const& rule, WebAddress const& address);

// The index of the first enabled rule that takes the address, or none.
[[nodiscard]] std::optional<std::size_t> first_matching_rule(
    std::vector<LinkRule> const& rules, WebAddress const& address);

// Checks a rule as the user gave it and brings it into its stored form: a host without blanks, a trailing
// dot or a scheme, its path starting with "/", exactly one of host and pattern. Fails with "A rule needs a
// host or a pattern", "Not a host name: <host>", "A path must start with /: <path>", "A rule has a host or
// a pattern, not both" or "A rule needs a profile".
[[nodiscard]] Result<LinkRule> checked_rule(LinkRule rule);

// What the rule takes, as the user wrote it: its host and path ("example.org/docs"), or its pattern.
[[nodiscard]] std::string rule_match_text(LinkRule const& rule);

// The rule in one line for lists: "example.org/docs (and subdomains) → Work (private window)".
[[nodiscard]] std::string rule_summary(LinkRule const& rule);

template <> struct RecordOf<RuleProfile> {
    static constexpr std::string_view name = "RuleProfile";
    static constexpr auto members = std::tuple { member("path", &RuleProfile::path),
        member("browser", &RuleProfile::browser), member("name", &RuleProfile::name) };
};

template <> struct RecordOf<LinkRule> {
    static constexpr std::string_view name = "LinkRule";
    static constexpr auto members
        = std::tuple { member("id", &LinkRule::id), member("enabled", &LinkRule::enabled),
              member("host", &LinkRule::host), member("subdomains", &LinkRule::subdomains),
              member("path", &LinkRule::path), member("pattern", &LinkRule::pattern),
              member("profile", &LinkRule::profile), member("private", &LinkRule::private_window) };
};

template <> struct RecordOf<LinkRules> {
    static constexpr std::string_view name = "LinkRules";
    static constexpr auto members
        = std::tuple { member("cleaning", &LinkRules::cleaning), member("rules", &LinkRules::rules) };
};

// What a rule as the window sends it looks like: a LinkRule without its id (the core gives it one), every
// member but the profile free to be left out.
[[nodiscard]] Shape rule_draft_shape();

// The rule of a JSON object with the members its record writes (missing optional members take their
// defaults); none for anything else.
[[nodiscard]] std::optional<LinkRule> rule_from_json(nlohmann::ordered_json const& value);

} // namespace pellora
