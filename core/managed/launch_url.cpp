/*
 * Decides whether a text may be opened as a web address and hands it on as a browser argument. The
 * scheme tells where the rest begins, the host is cut out of that rest, and the address is refused
 * when the host is missing or a blank or control byte occurs anywhere in it.
 */
#include "core/managed/launch_url.h"

#include <algorithm>
#include <cctype>

namespace pellora {

namespace {

// The scheme has to be given in lower case, since only the address's letters are lowered before
// comparing.
bool starts_with_scheme(std::string_view address, std::string_view scheme)
{
    return address.size() >= scheme.size()
        && std::equal(scheme.begin(), scheme.end(), address.begin(),
            [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

Result<std::string> check_launch_url(std::string_view address)
{
    // Long texts are cut in the message; the whole address is never needed to see what is wrong.
    auto const shown = std::string(address.substr(0, 200)) + (address.size() > 200 ? "…" : "");
    std::string_view rest;
    if (starts_with_scheme(address, "https://"))
        rest = address.substr(8);
    else if (starts_with_scheme(address, "http://"))
        rest = address.substr(7);
    else
        return fail("Only web addresses (http or https) can be opened in a profile: " + shown);

    bool const has_control = std::any_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        auto const byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    auto const authority = rest.substr(0, rest.find_first_of("/?#"));
    auto const host
        = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    if (has_control || host.empty() || host.front() == ':')
        return fail("Not a valid web address: " + shown);
    return std::string(address);
}

std::vector<std::string> launch_url_arguments(std::string const& checked_address)
{
    return { checked_address };
}

} // namespace pellora
