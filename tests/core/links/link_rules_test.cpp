/*
 * Checks link rules at three levels: whether one rule matches a parsed address, which rule of an
 * ordered list is chosen, and how a rule is checked and normalised before it is stored. Addresses
 * go through parse_web_address first, so matching works on the parsed form, while the rules in the
 * matching tests are passed as typed, without checked_rule. Two small builders make the rules, one
 * by host and one by pattern.
 */
#include <gtest/gtest.h>

#include "core/links/link_rules.h"

namespace pellora {
namespace {

// The profile is filled in because checked_rule refuses a rule without one. Subdomains are
// included unless a case turns them off, and an empty path leaves the path open.
LinkRule host_rule(std::string host, bool subdomains = true, std::string path = {})
{
    LinkRule rule;
    rule.host = std::move(host);
    rule.subdomains = subdomains;
    rule.path = std::move(path);
    rule.profile = { "/p", "chromium", "P" };
    return rule;
}

// Leaves the host empty, since a rule may have a host or a pattern but not both.
LinkRule pattern_rule(std::string pattern)
{
    LinkRule rule;
    rule.pattern = std::move(pattern);
    rule.profile = { "/p", "chromium", "P" };
    return rule;
}

TEST(LinkRules, MatchByHostSubdomainsPortPathAndPattern)
{
    // The name only labels a failure; the rule and the address decide the result.
    struct Case {
        char const* name;
        LinkRule rule;
        char const* address;
        bool matches;
    };
    Case const cases[] = {
        { "exact host", host_rule("example.org", false), "https://example.org/x", true },
        { "exact host refuses a subdomain", host_rule("example.org", false), "https://www.example.org/",
            false },
        { "subdomains", host_rule("example.org"), "https://a.b.example.org/", true },
        { "the host itself with subdomains", host_rule("example.org"), "http://example.org", true },
        { "a longer name is no subdomain", host_rule("example.org"), "https://badexample.org/", false },
        { "a suffix is no host", host_rule("example.org"), "https://example.org.evil.example/", false },
        { "letter case", host_rule("Example.ORG"), "https://EXAMPLE.org/", true },
        { "trailing dot", host_rule("example.org"), "https://example.org./", true },
        { "any port without one", host_rule("example.org"), "https://example.org:8443/", true },
        { "the named port", host_rule("localhost:3000"), "http://localhost:3000/", true },
        { "another port", host_rule("localhost:3000"), "http://localhost:3001/", false },
        { "the scheme's own port", host_rule("example.org:443"), "https://example.org/", true },
        { "the other scheme's port", host_rule("example.org:443"), "http://example.org/", false },
        { "an IP has no subdomains", host_rule("0.0.1"), "http://10.0.0.1/", false },
        { "an IP", host_rule("10.0.0.1"), "http://10.0.0.1:8080/", true },
        { "IPv6", host_rule("[::1]:8080"), "http://[::1]:8080/", true },
        { "international name, Unicode rule", host_rule("bücher.example"), "https://xn--bcher-kva.example/",
            true },
        { "international name, ASCII rule", host_rule("xn--bcher-kva.example"),
            "https://shop.Bücher.example/", true },
        { "path prefix", host_rule("example.org", true, "/docs"), "https://example.org/docs/a?x", true },
        { "path prefix exactly", host_rule("example.org", true, "/docs"), "https://example.org/docs", true },
        { "path prefix at a slash only", host_rule("example.org", true, "/docs"), "https://example.org/docsx",
            false },
        { "path prefix ending in a slash", host_rule("example.org", true, "/do/"), "https://example.org/do/x",
            true },
        { "path case counts", host_rule("example.org", true, "/Docs"), "https://example.org/docs", false },
        { "pattern over the whole address", pattern_rule("https://*.example.org/*/issues*"),
            "https://git.example.org/team/issues/7", true },
        { "pattern without a scheme", pattern_rule("example.org/*?tab=*"), "http://Example.org/a?tab=2",
            true },
        { "pattern must cover the whole address", pattern_rule("example.org/a"), "https://example.org/a/b",
            false },
        { "pattern leaves the fragment out", pattern_rule("*/a"), "https://example.org/a#frag", true },
        { "pattern with the port", pattern_rule("localhost:5173/*"), "http://localhost:5173/x", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto address = parse_web_address(c.address);
        // An address that does not parse ends the whole test, because the next line dereferences
        // it.
        ASSERT_TRUE(address);
        // The rule is used in its raw form, so rule_matches itself has to level out letter case
        // and Unicode host names.
        EXPECT_EQ(rule_matches(c.rule, *address), c.matches);
    }
}

TEST(LinkRules, TheFirstEnabledRuleWins)
{
    // This rule would match every example.org address below if it were not disabled.
    auto off = host_rule("example.org");
    off.enabled = false;
    // Order matters: docs.example.org fits both the third and the fourth rule, and the narrower
    // one comes first.
    std::vector<LinkRule> const rules
        = { off, host_rule("other.example"), host_rule("docs.example.org"), host_rule("example.org") };
    auto const index
        = [&](char const* address) { return first_matching_rule(rules, parse_web_address(address).value()); };
    // Indexes count the disabled rule as well. The docs address stops at 2 although 3 would match
    // too; plain example.org passes over 0, 1 and 2 and lands on 3.
    EXPECT_EQ(index("https://docs.example.org/"), 2u);
    EXPECT_EQ(index("https://example.org/"), 3u);
    EXPECT_EQ(index("https://nothing.example/"), std::nullopt);
}

TEST(LinkRules, ARuleIsCheckedAndBroughtIntoItsStoredForm)
{
    // A pasted address is taken apart: the blanks, the scheme and the host's trailing dot go, and
    // /docs/ moves into the path. The letter case of the host is kept, as matching ignores it
    // anyway.
    auto pasted = checked_rule(host_rule("  https://Example.org./docs/ "));
    ASSERT_TRUE(pasted) << pasted.error();
    EXPECT_EQ(pasted->host, "Example.org");
    EXPECT_EQ(pasted->path, "/docs/");
    // A lone slash is the start of every path, so it is stored as no path at all.
    EXPECT_EQ(checked_rule(host_rule("example.org", true, "/"))->path, "");

    struct Case {
        LinkRule rule;
        char const* error;
    };
    // Starts from a valid host rule, so the added pattern is the one thing that can cause the
    // refusal.
    auto both = host_rule("example.org");
    both.pattern = "*";
    auto no_profile = host_rule("example.org");
    no_profile.profile = {};
    // Each rule breaks one requirement. A host of blanks counts as missing rather than malformed,
    // port 0 is refused along with the whole host text, and a path without its leading slash gets
    // a different message from one that contains a blank.
    Case const cases[] = {
        { host_rule(" "), "A rule needs a host or a pattern" },
        { both, "A rule has a host or a pattern, not both" },
        { no_profile, "A rule needs a profile" },
        { host_rule("exa mple.org"), "Not a host name: exa mple.org" },
        { host_rule("example.org:0"), "Not a host name: example.org:0" },
        { host_rule("example.org", true, "docs"), "A path must start with /: docs" },
        { host_rule("example.org", true, "/a b"), "Not a path: /a b" },
    };
    for (auto const& c : cases) {
        // The error texts all differ, so they double as case names.
        SCOPED_TRACE(c.error);
        auto checked = checked_rule(c.rule);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error(), c.error);
    }
}

} // namespace
} // namespace pellora
