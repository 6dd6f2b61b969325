/*
 * Checks how a typed address is split into host, port, path, query and fragment, which addresses
 * are refused and with what message, and how international host names become ASCII. The first two
 * tests go through parse_web_address; the last calls the encoder and the host conversion directly.
 */
#include <gtest/gtest.h>

#include "core/links/web_address.h"

namespace pellora {
namespace {

TEST(WebAddress, TakesAnAddressApartWithItsHostInTheComparedForm)
{
    // Query and fragment are optional so that a missing one differs from an empty one: a lone
    // question mark gives "", none gives nullopt.
    struct Case {
        char const* text;
        std::string host;
        std::optional<std::uint16_t> port;
        std::string path;
        std::optional<std::string> query, fragment;
    };
    // A port is dropped only when it is the scheme's own, so 80 disappears from http while 443 on
    // http stays. An empty path becomes a slash. In #a?b the fragment starts first, so the
    // question mark is part of it. The Greek host is split at an ideographic full stop, which
    // counts as a dot.
    Case const cases[] = {
        { "https://Example.ORG", "example.org", {}, "/", {}, {} },
        { "HTTP://example.org.:80/a/B?x=1&y#Top", "example.org", {}, "/a/B", "x=1&y", "Top" },
        { "https://example.org:8443/?", "example.org", 8443, "/", "", {} },
        { "https://example.org#a?b", "example.org", {}, "/", {}, "a?b" },
        { "https://Bücher.example/x", "xn--bcher-kva.example", {}, "/x", {}, {} },
        { "https://ΠΑΡΆΔΕΙΓΜΑ。δοκιμή/", "xn--hxajbheg2az3al.xn--jxalpdlp", {}, "/", {}, {} },
        { "https://[2001:DB8::1]:8080/p", "[2001:db8::1]", 8080, "/p", {}, {} },
        { "http://127.0.0.1:443/", "127.0.0.1", 443, "/", {}, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto address = parse_web_address(c.text);
        ASSERT_TRUE(address) << address.error();
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->path, c.path);
        EXPECT_EQ(address->query, c.query);
        EXPECT_EQ(address->fragment, c.fragment);
    }
    // Putting the parts together again gives the normalised address: lower-case scheme and host,
    // no default port, the rest as typed.
    EXPECT_EQ(parse_web_address("HTTPS://Example.org:443/a?b#c")->text(), "https://example.org/a?b#c");
}

TEST(WebAddress, RefusesWhatIsNoWebAddressOrHasNoUsableHost)
{
    struct Case {
        char const* text;
        char const* error;
    };
    // The message about a user name or password leaves out the address, which would repeat the
    // password. Port 99999 does not fit 16 bits, and 0 is refused although it does.
    Case const cases[] = {
        { "ftp://example.org/", "Only http and https addresses can be opened: ftp://example.org/" },
        { "https://user:pw@example.org/", "Addresses with a user name or password cannot be opened" },
        { "https://exa%20mple.org/", "Invalid address: https://exa%20mple.org/" },
        { "https://example.org:99999/", "Invalid address: https://example.org:99999/" },
        { "https://example.org:0/", "Invalid address: https://example.org:0/" },
        { "https://[::1/", "Invalid address: https://[::1/" },
        { "https://a..b/", "Invalid address: https://a..b/" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        auto address = parse_web_address(c.text);
        ASSERT_FALSE(address);
        EXPECT_EQ(address.error(), c.error);
    }
}

TEST(WebAddress, PunycodeFollowsTheStandardsSamples)
{
    // RFC 3492, section 7.1, and well-known names.
    struct Case {
        // Punycode counts code points, and a u32string holds one in each element.
        std::u32string label;
        char const* encoded;
    };
    // The results are bare, without the xn-- prefix. ASCII letters come first, then a hyphen, then
    // the encoded rest: bücher gives bcher, the hyphen and kva. A label with no ASCII letter has
    // no hyphen, and one of ASCII alone ends in it.
    Case const cases[] = {
        { U"bücher", "bcher-kva" },
        { U"münchen", "mnchen-3ya" },
        { U"他们为什么不说中文", "ihqwcrb4cv8a8dqg056pqjye" },
        { U"ليهمابتكلموشعربي؟", "egbpdaj6bu4bxfgehfvwxn" },
        { U"пример", "e1afmkfd" },
        { U"abc", "abc-" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(punycode_encode(c.label), c.encoded);
    // Whole hosts are lower-cased, lose the trailing dot and get the prefix on labels that need
    // it. A host already in ASCII form comes back unchanged, so converting twice does no harm.
    EXPECT_EQ(host_ascii("Bücher.Example."), "xn--bcher-kva.example");
    EXPECT_EQ(host_ascii("xn--bcher-kva.example"), "xn--bcher-kva.example");
    EXPECT_EQ(host_ascii("exa mple.org"), std::nullopt);
    EXPECT_EQ(host_ascii(""), std::nullopt);
}

} // namespace
} // namespace pellora
