/*
 * Takes a web address apart and brings its host to one comparable spelling. parse_web_address lets
 * checked_web_address accept the text first, then cuts off scheme, authority, path, query and
 * fragment from left to right. A host without brackets goes through host_ascii, which lowers it
 * and converts it label by label, leaving non-ASCII labels to punycode_encode. A step that fails
 * ends the whole parse with an error, so a caller never gets a partly filled address.
 */
#include "core/links/web_address.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/discovery/unicode_lower.h"
#include "core/managed/launch_request.h"
#include "core/text.h"

namespace pellora {

namespace {

// These are the parameters RFC 3492 fixes for Punycode. Other software decodes with the same ones,
// so a change to any of them yields names that nobody else can read.
constexpr std::uint32_t kBase = 36, kTmin = 1, kTmax = 26, kSkew = 38, kDamp = 700, kInitialBias = 72,
                        kInitialN = 128;

// Picks the bias for the next number from the size of the last one. The first delta is divided by
// 700 and later ones by 2, then 35 is divided out while the rest is above 455. For "bücher",
// adapt(745, 6, true) reduces delta to 1 and returns 36 * 1 / 39 = 0.
std::uint32_t adapt(std::uint64_t delta, std::uint64_t points, bool first)
{
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTmin) * kTmax) / 2) {
        delta /= kBase - kTmin;
        k += kBase;
    }
    return static_cast<std::uint32_t>(k + (kBase - kTmin + 1) * delta / (delta + kSkew));
}

char digit(std::uint64_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

// Capitals are missing because host_ascii lowers the name before its labels are checked.
bool is_ascii_host_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::u32string code_points(std::string_view text)
{
    std::u32string points;
    while (!text.empty()) {
        auto const next = decode_utf8(text);
        points.push_back(next.code);
        text.remove_prefix(next.length);
    }
    return points;
}

// The label in its compared form, or none when it holds something no host name may.
std::optional<std::string> ascii_label(std::string_view label)
{
    // An empty label refuses the whole name, as in "a..b" or ".a".
    if (label.empty())
        return std::nullopt;
    if (std::all_of(
            label.begin(), label.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        if (!std::all_of(label.begin(), label.end(), is_ascii_host_char))
            return std::nullopt;
        // A label already in "xn--" form is plain ASCII and passes unchanged, so host_ascii
        // applied to its own result gives the same name.
        return std::string(label);
    }
    auto const points = code_points(label);
    for (auto c : points) {
        // ASCII beside non-ASCII follows the same rules; no control, space or symbol of the ASCII range.
        if (c < 0x80 && !is_ascii_host_char(static_cast<char>(c)))
            return std::nullopt;
        // U+0080 to U+009F are control characters too, just outside ASCII.
        if (c >= 0x80 && c < 0xa0)
            return std::nullopt;
    }
    return "xn--" + punycode_encode(points);
}

bool is_port(std::string_view text, std::uint16_t& port)
{
    // The digit and length tests keep std::stoul from throwing. Leading zeros pass, so "00080" is
    // port 80; `port` is written only on success.
    if (text.empty() || text.size() > 5
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    auto const value = std::stoul(std::string(text));
    if (value < 1 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

// Writes the ASCII characters first, then adds the others in rising order of code point, each as a
// number that tells a decoder which character to insert and where.
std::string punycode_encode(std::u32string_view label)
{
    std::string out;
    for (auto c : label) {
        if (c < 0x80)
            out += static_cast<char>(c);
    }
    auto const basic = out.size();
    // Without ASCII characters there is no '-'. A label of ASCII alone would come out as "abc-",
    // which is why ascii_label returns such labels before it gets here.
    if (basic > 0)
        out += '-';
    std::uint64_t n = kInitialN, delta = 0, bias = kInitialBias, handled = basic;
    while (handled < label.size()) {
        std::uint64_t m = UINT32_MAX;
        for (auto c : label) {
            if (c >= n && c < m)
                m = c;
        }
        // Each code point passed over counts once for every position it could take. In "bücher"
        // five characters are handled, so going from 128 to 252 adds 124 * 6 = 744, and the "b"
        // before the "ü" makes it 745.
        delta += (m - n) * (handled + 1);
        n = m;
        for (auto c : label) {
            if (c < n)
                ++delta;
            if (c != n)
                continue;
            auto q = delta;
            // Writes delta with the lowest digit first; a digit below its threshold t ends the
            // number. With bias 72, 745 gives 10, 21 and 0, or "kva", and so "bcher-kva".
            for (std::uint64_t k = kBase;; k += kBase) {
                std::uint64_t const t = k <= bias ? kTmin : k >= bias + kTmax ? kTmax : k - bias;
                if (q < t)
                    break;
                out += digit(t + (q - t) % (kBase - t));
                q = (q - t) / (kBase - t);
            }
            out += digit(q);
            bias = adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return out;
}

std::optional<std::string> host_ascii(std::string_view host)
{
    if (host.empty() || !is_valid_utf8(host))
        return std::nullopt;
    auto lower = to_lower_unicode(host);
    // The full stops of East Asian scripts separate labels as "." does.
    for (std::string_view stop : { "\u3002", "\uff0e", "\uff61" }) {
        for (auto at = lower.find(stop); at != std::string::npos; at = lower.find(stop, at + 1))
            lower.replace(at, stop.size(), ".");
    }
    // Only one final dot goes: "example.com.." still ends in an empty label and is refused.
    if (lower.ends_with("."))
        lower.pop_back();
    if (lower.empty())
        return std::nullopt;
    std::string result;
    std::string_view rest = lower;
    while (true) {
        auto const dot = rest.find('.');
        auto label = ascii_label(rest.substr(0, dot));
        if (!label)
            return std::nullopt;
        result += *label;
        if (dot == std::string_view::npos)
            break;
        result += '.';
        rest.remove_prefix(dot + 1);
    }
    return result;
}

std::string WebAddress::host_and_port() const { return port ? host + ":" + std::to_string(*port) : host; }

std::string WebAddress::text() const
{
    auto text = scheme + "://" + host_and_port() + path;
    // Tests for presence, not content, so an address that ends in a bare "?" keeps it.
    if (query)
        text += "?" + *query;
    if (fragment)
        text += "#" + *fragment;
    return text;
}

Result<WebAddress> parse_web_address(std::string_view text)
{
    auto const invalid = [&] { return fail("Invalid address: " + lossy_utf8(text)); };
    // The offsets below rely on this check: colon + 3 has a meaning only when "://" was found.
    auto const checked = checked_web_address(text);
    if (!checked)
        return fail(checked.error());
    WebAddress address;
    auto const colon = text.find("://");
    address.scheme = std::string(text.substr(0, colon));
    std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    auto rest = text.substr(colon + 3);
    // With nothing after the host the search gives npos; the minimum turns it into the length,
    // which remove_prefix must not exceed.
    auto const authority_end = std::min(rest.find_first_of("/?#"), rest.size());
    auto authority = rest.substr(0, authority_end);
    rest.remove_prefix(authority_end);

    std::string_view host = authority;
    std::string_view port_text;
    bool has_port = false;
    // Brackets are handled first, because the colons of an IPv6 address would otherwise be taken
    // for the one before a port.
    if (authority.starts_with("[")) {
        auto const close = authority.find(']');
        if (close == std::string_view::npos)
            return invalid();
        host = authority.substr(0, close + 1);
        auto const inside = host.substr(1, host.size() - 2);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':'
                    || c == '.';
            }))
            return invalid();
        auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return invalid();
            port_text = after.substr(1);
            has_port = true;
        }
        address.host = to_lower_unicode(host);
    } else {
        // Splits at the last colon. In "a:b:80" the host is then "a:b", which host_ascii refuses
        // for its ':'.
        if (auto at = authority.rfind(':'); at != std::string_view::npos) {
            host = authority.substr(0, at);
            port_text = authority.substr(at + 1);
            has_port = true;
        }
        auto ascii = host_ascii(host);
        if (!ascii)
            return invalid();
        address.host = std::move(*ascii);
    }
    // A colon with nothing after it counts as no port.
    if (has_port && !port_text.empty()) {
        std::uint16_t port = 0;
        if (!is_port(port_text, port))
            return invalid();
        if (port != (address.scheme == "https" ? 443 : 80))
            address.port = port;
    }

    auto const query_at = rest.find('?');
    auto const fragment_at = rest.find('#');
    // npos is the largest value, so the minimum is the first mark present or the end of the text.
    auto const path_end = std::min({ query_at, fragment_at, rest.size() });
    address.path
        = rest.substr(0, path_end).empty() ? std::string("/") : std::string(rest.substr(0, path_end));
    // A '?' behind the '#' belongs to the fragment: "/p#a?b" has no query and the fragment "a?b".
    if (query_at != std::string_view::npos && query_at < fragment_at)
        address.query
            = std::string(rest.substr(query_at + 1, std::min(fragment_at, rest.size()) - query_at - 1));
    if (fragment_at != std::string_view::npos)
        address.fragment = std::string(rest.substr(fragment_at + 1));
    return address;
}

} // namespace pellora
