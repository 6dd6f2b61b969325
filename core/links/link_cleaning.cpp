/*
 * Turns a link into the address it leads to by working on its text. clean_link lets unwrapped_link
 * take the redirectors off and then passes the result to without_tracking. Unwrapping repeats
 * parse_web_address and target_of, which picks a redirector by host and path and takes the first
 * of its parameters whose decoded value checked_web_address accepts. Both halves split the query
 * with query_pieces and compare names through piece_name, so an escaped name counts like a plain
 * one. The tables are constant, and nothing is kept between calls.
 */
#include "core/links/link_cleaning.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/links/web_address.h"
#include "core/managed/launch_request.h"

namespace pellora {

namespace {

// Bounds the work on a link built of many nested wrappers. Of nine layers eight come off, and the
// ninth is returned as it stands.
constexpr int kMaxWrappers = 8;

enum class Encoding { Percent, Proofpoint };

struct Redirector {
    // The hosts it answers on: exact names, and names ending in a suffix that starts with ".".
    std::vector<std::string_view> hosts;
    // The path, exactly; or any path when empty.
    std::string_view path;
    // The parameters that may carry the address, in the order they are tried.
    std::vector<std::string_view> params;
    Encoding encoding = Encoding::Percent;
};

// Built on the first call and shared afterwards. Paths are compared exactly, which is why the
// Steam host has one row with the final slash and one without.
std::vector<Redirector> const& redirectors()
{
    static std::vector<Redirector> const table = {
        { { ".safelinks.protection.outlook.com" }, "", { "url" } },
        { { "l.facebook.com", "lm.facebook.com", "www.facebook.com", "m.facebook.com" }, "/l.php", { "u" } },
        { { "l.instagram.com" }, "", { "u" } },
        { { "slack-redir.net" }, "/link", { "url" } },
        { { "www.youtube.com", "youtube.com", "m.youtube.com" }, "/redirect", { "q" } },
        { { "www.linkedin.com", "linkedin.com" }, "/redir/redirect", { "url" } },
        { { "out.reddit.com" }, "", { "url" } },
        { { "steamcommunity.com" }, "/linkfilter/", { "url", "u" } },
        { { "steamcommunity.com" }, "/linkfilter", { "url", "u" } },
        { { "t.umblr.com" }, "/redirect", { "z" } },
        { { "duckduckgo.com" }, "/l/", { "uddg" } },
        { { "urldefense.proofpoint.com" }, "/v2/url", { "u" }, Encoding::Proofpoint },
    };
    return table;
}

// Names must be in lower case, because is_tracking lowers the query's name before it compares. The
// count must equal the number of names: a larger one would add empty names, and a piece such as
// "=x" would then be dropped.
constexpr std::array<std::string_view, 27> kTrackingParameters = { "fbclid", "gclid", "gclsrc", "dclid",
    "gbraid", "wbraid", "msclkid", "mc_cid", "mc_eid", "_hsenc", "_hsmi", "__hssc", "__hstc", "__hsfp",
    "hsctatracking", "igshid", "yclid", "twclid", "ttclid", "li_fat_id", "mkt_tok", "oly_anon_id",
    "oly_enc_id", "vero_id", "vero_conv", "rb_clickid", "_openstat" };

// Changes only A to Z, whatever the locale; the bytes of other characters pass unchanged.
std::string ascii_lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded; a '%' that starts no escape stays as it is.
std::string percent_decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a '%' among the last two characters is copied
        // as it is. "%2F" gives 2 * 16 + 15 = 47, a slash. A '+' is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            int const high = hex_value(text[i + 1]);
            int const low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The query's pieces as written, split at "&".
std::vector<std::string_view> query_pieces(std::string_view query)
{
    std::vector<std::string_view> pieces;
    while (true) {
        auto const amp = query.find('&');
        // Without an "&" the position is npos and substr takes the rest. An empty query gives one
        // empty piece, and "a&&b" gives three with an empty one between, so joining the pieces
        // with "&" restores the text. The pieces are views and must not outlive the query.
        pieces.push_back(query.substr(0, amp));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return pieces;
}

// Without a "=" the whole piece is the name. "%75rl=x" is named "url".
std::string piece_name(std::string_view piece) { return percent_decoded(piece.substr(0, piece.find('='))); }

// Takes the first piece of that name that has a "=": a bare "url" is passed over, while "url="
// gives an empty value. The value stays encoded, since its encoding depends on the redirector.
std::optional<std::string> parameter(std::string_view query, std::string_view name)
{
    for (auto piece : query_pieces(query)) {
        auto const equals = piece.find('=');
        if (equals != std::string_view::npos && piece_name(piece) == name)
            return std::string(piece.substr(equals + 1));
    }
    return std::nullopt;
}

bool host_matches(Redirector const& redirector, std::string const& host)
{
    return std::any_of(redirector.hosts.begin(), redirector.hosts.end(), [&](std::string_view h) {
        // A suffix needs something in front of it: the size test refuses a host that is the suffix
        // itself.
        return h.starts_with(".") ? host.size() > h.size() && host.ends_with(h) : host == h;
    });
}

// Google's own domains: google.<tld> and www.google.<tld>, the country domains ("co.uk", "com.au") too.
bool is_google(std::string const& host)
{
    std::string_view rest = host;
    if (rest.starts_with("www."))
        rest.remove_prefix(4);
    if (!rest.starts_with("google."))
        return false;
    rest.remove_prefix(7);
    int labels = 0;
    while (!rest.empty()) {
        // find answers npos at the last label, and min turns that into the end of the text; the
        // min below keeps remove_prefix within it. For "co.uk" the first turn takes "co" and
        // leaves "uk", the second leaves nothing.
        auto const dot = std::min(rest.find('.'), rest.size());
        auto const label = rest.substr(0, dot);
        if (label.empty() || label.size() > 3
            || !std::all_of(label.begin(), label.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            return false;
        ++labels;
        rest.remove_prefix(std::min(dot + 1, rest.size()));
    }
    return labels >= 1 && labels <= 2;
}

std::string decoded(std::string_view value, Encoding encoding)
{
    if (encoding == Encoding::Percent)
        return percent_decoded(value);
    // Proofpoint writes "%" as "-" and "/" as "_" inside its parameter.
    std::string escaped(value);
    // Both replacements come before the decoding, or a "-" or "_" that belongs to the address
    // would be changed too. "-3A__x_a-2Db" becomes "%3A//x/a%2Db" and then "://x/a-b".
    std::replace(escaped.begin(), escaped.end(), '-', '%');
    std::replace(escaped.begin(), escaped.end(), '_', '/');
    return percent_decoded(escaped);
}

std::optional<std::string> target_of(WebAddress const& address)
{
    if (!address.query)
        return std::nullopt;
    auto const carried
        = [&](std::vector<std::string_view> const& names, Encoding encoding) -> std::optional<std::string> {
        // A name that is absent, or whose value is not an accepted address, gives way to the next
        // one. Only the first value of a repeated name is tried.
        for (auto name : names) {
            auto value = parameter(*address.query, name);
            if (!value)
                continue;
            auto target = checked_web_address(decoded(*value, encoding));
            if (target)
                return *target;
        }
        return std::nullopt;
    };
    // Matched by a rule, since the table lists whole hosts or suffixes and Google's endings vary.
    // The answer is final: the table is not tried afterwards.
    if (is_google(address.host) && address.path == "/url")
        return carried({ "q", "url" }, Encoding::Percent);
    for (auto const& redirector : redirectors()) {
        if (host_matches(redirector, address.host)
            && (redirector.path.empty() || address.path == redirector.path)) {
            if (auto target = carried(redirector.params, redirector.encoding))
                return target;
        }
    }
    return std::nullopt;
}

bool is_tracking(std::string_view piece)
{
    auto const name = ascii_lower(piece_name(piece));
    return name.starts_with("utm_")
        || std::find(kTrackingParameters.begin(), kTrackingParameters.end(), name)
        != kTrackingParameters.end();
}

} // namespace

Shape cleaning_change_shape()
{
    // This is a copy, so making its members optional leaves the shape of the full LinkCleaning
    // record as it was.
    auto shape = shape_of<LinkCleaning>();
    shape.name = "LinkCleaningChange";
    for (auto& member : shape.members)
        member.may_be_absent = true;
    return shape;
}

std::optional<std::string> unwrapped_link(std::string_view address)
{
    std::optional<std::string> result;
    std::string current(address);
    for (int depth = 0; depth < kMaxWrappers; ++depth) {
        auto parsed = parse_web_address(current);
        if (!parsed)
            break;
        auto target = target_of(*parsed);
        if (!target)
            break;
        // result now holds the deepest address reached, so a later turn that finds no wrapper ends
        // the loop without losing it. When the first turn finds none, result stays empty and
        // clean_link keeps the link it had.
        current = *target;
        result = current;
    }
    return result;
}

std::string without_tracking(std::string_view address)
{
    // The fragment is cut off first, because a "?" after the "#" belongs to the fragment and
    // starts no query.
    auto const hash = address.find('#');
    auto const before_fragment = address.substr(0, hash);
    auto const question = before_fragment.find('?');
    if (question == std::string_view::npos)
        return std::string(address);
    std::string kept;
    bool first = true;
    bool dropped = false;
    for (auto piece : query_pieces(before_fragment.substr(question + 1))) {
        if (!piece.empty() && is_tracking(piece)) {
            dropped = true;
            continue;
        }
        // A flag decides on the "&" because a kept piece may itself be empty: testing kept.empty()
        // instead would lose the leading "&" of "&a=1".
        if (!first)
            kept += '&';
        kept += piece;
        first = false;
    }
    // With nothing dropped the address goes back byte for byte, so even a lone "?" at its end
    // stays.
    if (!dropped)
        return std::string(address);
    // From "/p?utm_source=x&id=5&fbclid=y#top" only "id=5" is kept, which gives "/p?id=5#top".
    auto result = std::string(before_fragment.substr(0, question));
    if (!kept.empty())
        result += "?" + kept;
    if (hash != std::string_view::npos)
        result += address.substr(hash);
    return result;
}

std::string clean_link(std::string_view address, LinkCleaning const& cleaning)
{
    std::string link(address);
    if (cleaning.unwrap) {
        if (auto inner = unwrapped_link(link))
            link = std::move(*inner);
    }
    // Stripping comes second because the target's own parameters are still encoded inside the
    // wrapper's value before unwrapping, where the split at "&" would not find them.
    if (cleaning.strip_tracking)
        link = without_tracking(link);
    return link;
}

} // namespace pellora
