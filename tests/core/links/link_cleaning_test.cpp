/*
 * Checks the cleaning of links as plain text work on addresses. One function takes a redirector's
 * wrapper off, one drops tracking parameters, and clean_link combines the two as its options say.
 * The tables pair an address with the exact text expected, so a change to any other part of the
 * address fails as well.
 */
#include <gtest/gtest.h>

#include "core/links/link_cleaning.h"

namespace pellora {
namespace {

TEST(LinkCleaning, TakesOffTheWrappersOfWellKnownRedirectors)
{
    struct Case {
        char const* name;
        char const* wrapped;
        // No value means the link is left wrapped. That is the answer when the host only resembles
        // a known one, when the path is not the redirecting one, when the parameter is missing,
        // and when the decoded target is a script, a local file or contains a blank.
        std::optional<std::string> target;
    };
    // Proofpoint v2 writes "-" for "%" and "_" for "/", so "https-3A__example.org_path-3Fa-3D1"
    // becomes "https%3A//example.org/path%3Fa%3D1" and then the plain address. In the nested case
    // the first round turns "%253A" into "%3A" and uncovers a facebook wrapper, which a second
    // round takes off.
    Case const cases[] = {
        { "outlook safe links",
            "https://nam12.safelinks.protection.outlook.com/"
            "?url=https%3A%2F%2Fexample.org%2Fa%3Fb%3D1%26c%3D2&data=05%7C01&reserved=0",
            "https://example.org/a?b=1&c=2" },
        { "google /url?q=", "https://www.google.com/url?q=https://example.org/x&sa=D&ust=1",
            "https://example.org/x" },
        { "google country domain, url=", "https://www.google.co.uk/url?sa=t&url=https%3A%2F%2Fexample.org%2F",
            "https://example.org/" },
        { "facebook l.php", "https://l.facebook.com/l.php?u=https%3A%2F%2Fexample.org%2F%3Fx%3D1&h=AT0",
            "https://example.org/?x=1" },
        { "instagram", "https://l.instagram.com/?u=http%3A%2F%2Fexample.org%2F&e=AT", "http://example.org/" },
        { "slack", "https://slack-redir.net/link?url=https%3A%2F%2Fexample.org%2Fdoc",
            "https://example.org/doc" },
        { "youtube",
            "https://www.youtube.com/redirect?event=video&redir_token=x&q=https%3A%2F%2Fexample.org%2F",
            "https://example.org/" },
        { "linkedin", "https://www.linkedin.com/redir/redirect?url=https%3A%2F%2Fexample.org&urlhash=x",
            "https://example.org" },
        { "steam", "https://steamcommunity.com/linkfilter/?url=https://example.org/",
            "https://example.org/" },
        { "duckduckgo", "https://duckduckgo.com/l/?uddg=https%3A%2F%2Fexample.org%2F&rut=abc",
            "https://example.org/" },
        { "proofpoint v2",
            "https://urldefense.proofpoint.com/v2/url?u=https-3A__example.org_path-3Fa-3D1&d=DwMF",
            "https://example.org/path?a=1" },
        { "nested",
            "https://www.google.com/"
            "url?q=https%3A%2F%2Fl.facebook.com%2Fl.php%3Fu%3Dhttps%253A%252F%252Fexample.org%252F",
            "https://example.org/" },
        { "a wrapped script is not unwrapped", "https://www.google.com/url?q=javascript:alert(1)",
            std::nullopt },
        { "a wrapped file is not unwrapped", "https://l.facebook.com/l.php?u=file%3A%2F%2F%2Fetc%2Fpasswd",
            std::nullopt },
        { "a wrapped address with blanks is not unwrapped",
            "https://slack-redir.net/link?url=https%3A%2F%2Fa%20b", std::nullopt },
        { "google search, not /url", "https://www.google.com/search?q=https://example.org/", std::nullopt },
        { "a look-alike host", "https://l.facebook.com.evil.example/l.php?u=https%3A%2F%2Fexample.org%2F",
            std::nullopt },
        { "not google", "https://www.google.evil.example/url?q=https://example.org/", std::nullopt },
        { "no parameter", "https://slack-redir.net/link", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unwrapped_link(c.wrapped), c.target);
    }
}

// Parameter names are matched without regard to case, and a value or fragment that looks like a
// tracking name stays. Empty pieces between two "&" are kept, and the "?" goes once no parameter
// is left.
TEST(LinkCleaning, StripsTrackingParametersAndKeepsEverythingElseAsWritten)
{
    struct Case {
        char const* address;
        char const* stripped;
    };
    // In the first row utm_source, UTM_Medium and fbclid go, which leaves "?id=7" and the
    // untouched "#utm_x". "msclkid" shows that a name without a value is dropped too.
    Case const cases[] = {
        { "https://example.org/a?utm_source=x&id=7&UTM_Medium=y&fbclid=z#utm_x",
            "https://example.org/a?id=7#utm_x" },
        { "https://example.org/?gclid=1&mc_eid=2&mc_cid=3", "https://example.org/" },
        { "https://example.org/?b=%20&&a=1;x&msclkid", "https://example.org/?b=%20&&a=1;x" },
        { "https://example.org/?keep=utm_source", "https://example.org/?keep=utm_source" },
        { "https://example.org/?a=1&&b=2", "https://example.org/?a=1&&b=2" },
        { "https://example.org/path", "https://example.org/path" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(without_tracking(c.address), c.stripped);
    }
    auto const wrapped
        = "https://www.google.com/url?q=https%3A%2F%2Fexample.org%2F%3Futm_source%3Dmail%26id%3D1";
    // The default options unwrap but do not strip, so utm_source is still there.
    EXPECT_EQ(clean_link(wrapped, {}), "https://example.org/?utm_source=mail&id=1");
    // The order matters: before unwrapping, utm_source is only encoded text inside the value of q,
    // where stripping by name would not find it.
    EXPECT_EQ(clean_link(wrapped, { true, true }), "https://example.org/?id=1");
    EXPECT_EQ(clean_link(wrapped, { false, false }), wrapped);
}

} // namespace
} // namespace pellora
