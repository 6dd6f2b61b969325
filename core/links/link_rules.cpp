/*
 * Checks, matches, prints and reads the rules that send links to profiles. Input passes
 * rule_from_json, which looks only at JSON types, and checked_rule, which brings the content into
 * stored form. Matching then walks the list in order and takes either the pattern path through
 * wildcard_matches or the host path through parse_rule_host and path_matches. checked_rule and
 * rule_matches share parse_rule_host, so a host is accepted by the same reading that later
 * compares it. Nothing here keeps state between calls.
 */
#include "core/links/link_rules.h"

#include <algorithm>

#include "core/text.h"

namespace pellora {

using json = nlohmann::ordered_json;

namespace {

// Both limits count bytes, not characters; this one bounds a rule's path as well.
constexpr std::size_t kMaxPattern = 2048;
constexpr std::size_t kMaxHost = 300;

// Changes only A to Z, whatever the locale; the bytes of other UTF-8 letters stay as they are and
// must match exactly.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the whole text matches the pattern, in which "*" stands for any run of characters; letters
// compare in any case. No recursion; at worst the text's length times the pattern's steps.
bool wildcard_matches(std::string_view pattern, std::string_view text)
{
    std::size_t p = 0, t = 0;
    // The place of the last "*" passed in the pattern, and the place in the text where the run it
    // stands for ends so far.
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        // Tested before the plain comparison, so a "*" in the pattern stays a wildcard even where
        // the text has a "*" too.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && ascii_lower(pattern[p]) == ascii_lower(text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching restarts behind it.
            // With "*ab" on "aab", the first try fails at the second "a"; the star then takes the
            // first "a" and "ab" fits. Earlier stars need no second try, since the last one can
            // take up whatever they would.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be stars, each standing for
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

struct HostPort {
    std::string host; // compared form
    std::optional<std::uint16_t> port;
    bool is_name = true; // not an IP address: subdomains make sense
};

std::optional<HostPort> parse_rule_host(std::string_view text)
{
    HostPort result;
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with("[")) {
        auto const close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // The brackets stay part of the host, and the colons between them are not mistaken for the
        // one before a port.
        host = text.substr(0, close + 1);
        auto after = text.substr(close + 1);
        if (!after.empty()) {
            if (!after.starts_with(":"))
                return std::nullopt;
            port = after.substr(1);
        }
        result.host = std::string(host);
        std::transform(result.host.begin(), result.host.end(), result.host.begin(), ascii_lower);
        result.is_name = false;
    } else {
        if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (port.empty())
                return std::nullopt;
        }
        auto ascii = host_ascii(host);
        if (!ascii)
            return std::nullopt;
        result.host = std::move(*ascii);
        result.is_name = !std::all_of(result.host.begin(), result.host.end(),
            [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    }
    if (!port.empty()) {
        // The limit of five digits keeps stoul from throwing on a huge number; 65536 to 99999
        // still get through and are refused by the range check.
        if (port.size() > 5
            || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        auto const value = std::stoul(std::string(port));
        if (value < 1 || value > 65535)
            return std::nullopt;
        result.port = static_cast<std::uint16_t>(value);
    }
    return result;
}

bool path_matches(std::string const& prefix, std::string const& path)
{
    if (prefix.empty() || prefix == "/")
        return true;
    if (!path.starts_with(prefix))
        return false;
    // The size test comes first so that the index below stays inside the path. A prefix ending in
    // "/" is already at a boundary: "/docs/" takes "/docs/a", while plain "/docs" has failed
    // above.
    return path.size() == prefix.size() || prefix.ends_with("/") || path[prefix.size()] == '/';
}

std::string without_scheme(std::string_view text)
{
    for (std::string_view scheme : { "https://", "http://" }) {
        // The size test keeps std::equal from reading past the end of a short text.
        if (text.size() >= scheme.size()
            && std::equal(scheme.begin(), scheme.end(), text.begin(),
                [](char a, char b) { return a == ascii_lower(b); }))
            return std::string(text.substr(scheme.size()));
    }
    return std::string(text);
}

} // namespace

bool rule_matches(LinkRule const& rule, WebAddress const& address)
{
    if (!rule.enabled)
        return false;
    // A pattern decides alone: host, subdomains and path are not looked at.
    if (!rule.pattern.empty()) {
        // The pattern has to cover all of this text. With path "/docs" and query "a=1" it ends in
        // "/docs?a=1", so a pattern ending in "/docs" needs a further "*" to take it.
        auto text = address.scheme + "://" + address.host_and_port() + address.path;
        if (address.query)
            text += "?" + *address.query;
        if (rule.pattern.find("://") == std::string::npos)
            text = without_scheme(text);
        return wildcard_matches(rule.pattern, text);
    }
    auto const host = parse_rule_host(rule.host);
    if (!host)
        return false;
    if (host->port && *host->port != address.effective_port())
        return false;
    bool const host_matches = address.host == host->host
        || (rule.subdomains && host->is_name && address.host.size() > host->host.size()
            && address.host.ends_with("." + host->host));
    return host_matches && path_matches(rule.path, address.path);
}

std::optional<std::size_t> first_matching_rule(std::vector<LinkRule> const& rules, WebAddress const& address)
{
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rule_matches(rules[i], address))
            return i;
    }
    return std::nullopt;
}

// Works on its own copy and returns it, so the caller has to store the result. The id and the
// enabled flag pass through unchanged.
Result<LinkRule> checked_rule(LinkRule rule)
{
    rule.host = std::string(trim(rule.host));
    rule.path = std::string(trim(rule.path));
    rule.pattern = std::string(trim(rule.pattern));
    if (!rule.host.empty() && !rule.pattern.empty())
        return fail("A rule has a host or a pattern, not both");
    if (rule.host.empty() && rule.pattern.empty())
        return fail("A rule needs a host or a pattern");
    if (rule.profile.path.empty() || rule.profile.browser.empty())
        return fail("A rule needs a profile");
    if (!rule.pattern.empty()) {
        if (rule.pattern.size() > kMaxPattern || !is_valid_utf8(rule.pattern))
            return fail("Not a pattern: " + shown_text(rule.pattern));
        rule.path.clear();
        return rule;
    }
    // What a user pastes: "https://example.org/docs/" is the host example.org with the path /docs/.
    auto host = without_scheme(rule.host);
    // A path given in its own field wins over one pasted with the host, which is then dropped.
    if (auto slash = host.find('/'); slash != std::string::npos) {
        if (rule.path.empty())
            rule.path = host.substr(slash);
        host.resize(slash);
    }
    // Done after the path is cut off, so "example.org./docs" loses its dot too.
    if (host.ends_with(".") && host.size() > 1)
        host.pop_back();
    // The parsed form serves only as a test. The rule keeps the user's spelling for display, and
    // the error shows the host before its scheme and path were taken off.
    if (host.size() > kMaxHost || !parse_rule_host(host))
        return fail("Not a host name: " + shown_text(rule.host));
    rule.host = host;
    if (!rule.path.empty() && !rule.path.starts_with("/"))
        return fail("A path must start with /: " + shown_text(rule.path));
    // The byte is taken as unsigned because, where char is signed, bytes of non-ASCII letters
    // would be negative and count as control characters.
    if (rule.path.size() > kMaxPattern || !is_valid_utf8(rule.path)
        || std::any_of(
            rule.path.begin(), rule.path.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return fail("Not a path: " + shown_text(rule.path));
    // path_matches treats "/" and an empty path alike, so only the empty form is stored.
    if (rule.path == "/")
        rule.path.clear();
    return rule;
}

std::string rule_match_text(LinkRule const& rule)
{
    return rule.pattern.empty() ? rule.host + rule.path : rule.pattern;
}

std::string rule_summary(LinkRule const& rule)
{
    std::string text = rule_match_text(rule);
    if (rule.pattern.empty() && rule.subdomains)
        text += " (and subdomains)";
    text += " → " + rule.profile.name;
    if (rule.private_window)
        text += " (private window)";
    if (!rule.enabled)
        text += " [off]";
    return text;
}

// Built from LinkRule's own record, so a member added there appears here too, as one that may be
// left out.
Shape rule_draft_shape()
{
    auto shape = shape_of<LinkRule>();
    shape.name = "RuleDraft";
    std::erase_if(shape.members, [](ShapeMember const& member) { return member.key == "id"; });
    for (auto& member : shape.members)
        member.may_be_absent = member.key != "profile";
    return shape;
}

std::optional<LinkRule> rule_from_json(json const& value)
{
    if (!value.is_object())
        return std::nullopt;
    LinkRule rule;
    // False means a value of the wrong type; a missing or null member succeeds and leaves the
    // default. The object is a parameter because the nested profile is read with it too.
    auto const text = [&](json const& object, char const* key, std::string& into) {
        auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return true;
        if (!found->is_string())
            return false;
        into = found->get<std::string>();
        return true;
    };
    auto const flag = [&](char const* key, bool& into) {
        auto found = value.find(key);
        if (found == value.end() || found->is_null())
            return true;
        if (!found->is_boolean())
            return false;
        into = found->get<bool>();
        return true;
    };
    // The profile must be an object, but its members may be missing; checked_rule is what refuses
    // an empty path or browser.
    auto const profile = value.find("profile");
    if (profile == value.end() || !profile->is_object())
        return std::nullopt;
    // The first member of a wrong type ends the reading, and the partly filled rule is dropped.
    if (!text(value, "id", rule.id) || !flag("enabled", rule.enabled) || !text(value, "host", rule.host)
        || !flag("subdomains", rule.subdomains) || !text(value, "path", rule.path)
        || !text(value, "pattern", rule.pattern) || !flag("private", rule.private_window)
        || !text(*profile, "path", rule.profile.path) || !text(*profile, "browser", rule.profile.browser)
        || !text(*profile, "name", rule.profile.name))
        return std::nullopt;
    return rule;
}

} // namespace pellora
