#include <gtest/gtest.h>

#include "core/managed/launch_request.h"
#include "core/managed/proxy_setting.h"

namespace pellora {
namespace {

using Args = std::vector<std::string>;

TEST(CheckedWebAddress, OnlyWholeHttpAddressesGoOnACommandLine)
{
    struct Case {
        char const* input;
        char const* error; // null: accepted as given
    };
    Case const cases[] = {
        { "https://example.com/a?b=c#d", nullptr },
        { "HTTP://Example.com", nullptr },
        { "http://[::1]:8080/", nullptr },
        { "https://bücher.example/ä", nullptr },
        { "javascript:alert(1)", "Only http and https addresses can be opened: javascript:alert(1)" },
        { "file:///etc/passwd", "Only http and https addresses can be opened: file:///etc/passwd" },
        { "--headless", "Only http and https addresses can be opened: --headless" },
        { "example.com", "Only http and https addresses can be opened: example.com" },
        { "http://", "Invalid address: http://" },
        { "http:///path", "Invalid address: http:///path" },
        { "http://a b", "Invalid address: http://a b" },
        { "http://a\n--x", "Invalid address: http://a\n--x" },
        { "https://user:secret@example.com/", "Addresses with a user name or password cannot be opened" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.input);
        auto checked = checked_web_address(c.input);
        if (c.error) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error(), c.error);
        } else {
            ASSERT_TRUE(checked) << checked.error();
            EXPECT_EQ(*checked, c.input);
        }
    }
    EXPECT_EQ(checked_web_address("http://a/" + std::string(40000, 'x')).error().substr(0, 17),
        "Invalid address: ");
}

TEST(ParseProxy, TakesHostAndPortStrictly)
{
    struct Case {
        char const* input;
        char const* scheme;
        char const* host;
        std::uint16_t port;
    };
    Case const accepted[] = {
        { "proxy.example.com:3128", "http", "proxy.example.com", 3128 },
        { "10.0.0.1:8080", "http", "10.0.0.1", 8080 },
        { "socks5://localhost:1080", "socks5", "localhost", 1080 },
        { "socks4://[fe80::1]:65535", "socks4", "[fe80::1]", 65535 },
    };
    for (auto const& c : accepted) {
        SCOPED_TRACE(c.input);
        auto proxy = parse_proxy(c.input);
        ASSERT_TRUE(proxy) << proxy.error();
        EXPECT_EQ(*proxy, (ProxySetting { c.scheme, c.host, c.port, {} }));
    }
    for (auto const* input : { "proxy", "proxy:", "proxy:0", "proxy:65536", "proxy:+80", "proxy:80/x",
             "-proxy:80", "a..b:80", "[::1:80", "pro xy:80", ":80", "proxy:80 --flag" }) {
        SCOPED_TRACE(input);
        EXPECT_EQ(parse_proxy(input).error(),
            std::string("Invalid proxy address: ") + input + " (expected host:port)");
    }
    EXPECT_EQ(parse_proxy("https://proxy:443").error(), "Unsupported proxy scheme: https");
    // A user part is refused for what it is, and the password is not repeated in the text.
    for (auto const* input :
        { "user:pw@proxy:80", "http://user:pw@127.0.0.1:3128", "socks5://me@h:1080", "@h:1" }) {
        SCOPED_TRACE(input);
        EXPECT_EQ(parse_proxy(input).error(), kProxyCredentialsRefused);
    }
}

TEST(ParseProxy, RecordsProxyAndRulesBecomeChromeArguments)
{
    ProfileMetadata record;
    EXPECT_EQ(proxy_from_record(record).value(), std::nullopt);
    record.proxy = "  ";
    EXPECT_EQ(proxy_from_record(record).value(), std::nullopt) << "a blank proxy is no proxy";

    record.proxy = "proxy:3128";
    record.proxy_bypass_rules = std::vector<std::string> { "localhost", " *.corp.example ", "", "<local>" };
    record.proxy_username = "me";
    record.proxy_password = "secret";
    auto proxy = proxy_from_record(record).value();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(chrome_proxy_arguments(*proxy),
        (Args { "--proxy-server=proxy:3128", "--proxy-bypass-list=localhost;*.corp.example;<local>" }));
    EXPECT_EQ(chrome_proxy_arguments(parse_proxy("socks5://h:1").value()),
        (Args { "--proxy-server=socks5://h:1" }));

    for (auto const* rule : { "a;b", "a,b", "a b", "\"x\"" }) {
        SCOPED_TRACE(rule);
        record.proxy_bypass_rules = std::vector<std::string> { rule };
        EXPECT_EQ(proxy_from_record(record).error(), std::string("Invalid proxy bypass rule: ") + rule);
    }
}

TEST(LaunchArguments, TheAddressComesLastARunningBrowserGetsANewWindowAndAPrivateOneItsOption)
{
    auto const proxy = parse_proxy("proxy:8080").value();
    std::string const url = "https://example.com/";
    std::string const p = "/home/u/p";
    struct Case {
        char const* name;
        char const* key;
        LaunchRequest request;
        Args arguments;
    };
    Case const cases[] = {
        { "firefox with an address", "firefox", { url, proxy, false }, { "-profile", p, "-no-remote", url } },
        { "running firefox", "firefox", { url, proxy, true }, { "-profile", p, "--new-window", url } },
        { "running firefox without an address", "firefox", { {}, {}, true },
            { "-profile", p, "--new-window" } },
        { "chrome with proxy and address", "chrome", { url, proxy, false },
            { "--user-data-dir=" + p, "--no-first-run", "--no-default-browser-check",
                "--proxy-server=proxy:8080", url } },
        { "running chrome", "chromium", { {}, {}, true },
            { "--user-data-dir=" + p, "--no-first-run", "--no-default-browser-check", "--new-window" } },
        { "private firefox", "firefox", { url, {}, false, true },
            { "-profile", p, "-no-remote", "-private-window", url } },
        { "private running firefox", "firefox", { url, {}, true, true },
            { "-profile", p, "-private-window", url } },
        { "private firefox without an address", "firefox", { {}, {}, false, true },
            { "-profile", p, "-no-remote", "-private-window" } },
        { "private chrome with proxy", "brave", { url, proxy, false, true },
            { "--user-data-dir=" + p, "--no-first-run", "--no-default-browser-check",
                "--proxy-server=proxy:8080", "--incognito", url } },
        { "private running chrome", "chrome", { url, {}, true, true },
            { "--user-data-dir=" + p, "--no-first-run", "--no-default-browser-check", "--new-window",
                "--incognito", url } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(launch_arguments(c.key, p, c.request), c.arguments);
    }
}

} // namespace
} // namespace pellora
