/*
 * Parses and checks proxy settings held as text, and turns the checked result into Chrome
 * command-line arguments. proxy_from_record joins the steps for a stored record: parse_proxy
 * splits the address into scheme, host and port, check_bypass_rule vets the rules, and the two end
 * up in one ProxySetting. chrome_proxy_arguments checks nothing itself and relies on a setting
 * that came through these functions.
 */
#include "core/managed/proxy_setting.h"

#include <charconv>

#include "core/text.h"

namespace pellora {

namespace {

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A DNS name or an IPv4 address: labels of letters, digits and hyphens, none empty or longer than 63,
// none starting or ending with a hyphen.
bool is_host_name(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t start = 0;
    // The bound includes the end of the text so that a trailing dot is caught: for "a." the second
    // round starts at 2, finds an empty label and refuses. For "a.b" the start moves to 4, past
    // the size of 3, and the loop ends.
    while (start <= host.size()) {
        auto end = host.find('.', start);
        if (end == std::string_view::npos)
            end = host.size();
        auto const label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label) {
            if (!is_alnum(c) && c != '-')
                return false;
        }
        start = end + 1;
    }
    return true;
}

// "[" hex digits, colons and dots (an embedded IPv4 tail) "]", with at least two colons.
bool is_bracketed_ipv6(std::string_view host)
{
    // The shortest form that can pass is "[::]", four characters.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']')
        return false;
    int colons = 0;
    for (char c : host.substr(1, host.size() - 2)) {
        if (c == ':')
            ++colons;
        else if (!is_hex(c) && c != '.')
            return false;
    }
    // "[::1]" has two colons and passes, "[1:2]" has one and does not. The grouping of the digits
    // is not looked at.
    return colons >= 2;
}

std::optional<std::uint16_t> parse_port(std::string_view text)
{
    // With at most five digits the value cannot exceed 99999, so it fits and from_chars needs no
    // error check. Leading zeros are accepted: "00080" gives 80, while "0" and "70000" are refused
    // below.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

Result<ProxySetting> parse_proxy(std::string_view text)
{
    auto const invalid
        = [&] { return fail("Invalid proxy address: " + lossy_utf8(text) + " (expected host:port)"); };
    ProxySetting proxy;
    std::string_view rest = text;
    if (auto const scheme_end = rest.find("://"); scheme_end != std::string_view::npos) {
        auto const scheme = rest.substr(0, scheme_end);
        if (scheme != "http" && scheme != "socks4" && scheme != "socks5") {
            for (char c : scheme) {
                if (!is_alnum(c))
                    return invalid();
            }
            return fail("Unsupported proxy scheme: " + std::string(scheme));
        }
        proxy.scheme = std::string(scheme);
        rest.remove_prefix(scheme_end + 3);
    }
    // "user:pw@host:port": said for what it is, and never repeated back, since it holds a password.
    if (rest.find('@') != std::string_view::npos)
        return fail(std::string(kProxyCredentialsRefused));
    // The last colon is the one before the port, because an IPv6 host has colons of its own:
    // "[::1]:8080" splits into "[::1]" and "8080". Without brackets, "::1:80" leaves the host
    // "::1", which neither host check accepts.
    auto const colon = rest.rfind(':');
    if (colon == std::string_view::npos)
        return invalid();
    auto const host = rest.substr(0, colon);
    auto const port = parse_port(rest.substr(colon + 1));
    if (!port || !(is_host_name(host) || is_bracketed_ipv6(host)))
        return invalid();
    proxy.host = std::string(host);
    proxy.port = *port;
    return proxy;
}

// The permitted characters leave out ";" and white space. chrome_proxy_arguments depends on this,
// as it joins the rules with ";" and a rule holding one would be read as two.
Result<void> check_bypass_rule(std::string_view rule)
{
    bool ok = !rule.empty() && rule.size() <= 253;
    for (char c : rule) {
        if (!is_alnum(c) && std::string_view(".-_*:/[]<>").find(c) == std::string_view::npos)
            ok = false;
    }
    if (!ok)
        return fail("Invalid proxy bypass rule: " + lossy_utf8(rule));
    return {};
}

// A missing or blank proxy is a success with an empty optional, and the rules are then ignored.
// With a proxy, one bad rule fails the whole record, while blank rules are passed over, the same
// treatment save_launch_settings gives them.
Result<std::optional<ProxySetting>> proxy_from_record(ProfileMetadata const& record)
{
    if (!record.proxy || trim(*record.proxy).empty())
        return std::optional<ProxySetting> {};
    auto proxy = parse_proxy(trim(*record.proxy));
    if (!proxy)
        return fail(proxy.error());
    for (auto const& rule : record.proxy_bypass_rules.value_or(std::vector<std::string> {})) {
        if (trim(rule).empty())
            continue;
        if (auto checked = check_bypass_rule(trim(rule)); !checked)
            return fail(checked.error());
        proxy->bypass.emplace_back(trim(rule));
    }
    return std::optional<ProxySetting>(std::move(*proxy));
}

std::vector<std::string> chrome_proxy_arguments(ProxySetting const& proxy)
{
    std::string server = proxy.host + ":" + std::to_string(proxy.port);
    if (proxy.scheme != "http")
        server = proxy.scheme + "://" + server;
    std::vector<std::string> arguments { "--proxy-server=" + server };
    if (!proxy.bypass.empty()) {
        std::string list;
        // The rules "localhost" and "*.lan" become "localhost;*.lan".
        for (auto const& rule : proxy.bypass)
            list += (list.empty() ? "" : ";") + rule;
        arguments.push_back("--proxy-bypass-list=" + list);
    }
    return arguments;
}

} // namespace pellora
