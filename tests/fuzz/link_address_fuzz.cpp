// A clicked link, fed any bytes: taken apart, cleaned (unwrapped and stripped), matched against rules
// made of its own pieces, and a rule made of it checked. Whatever comes out of cleaning is still an address
// that may go on a browser's command line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/links/link_route.h"
#include "core/managed/launch_request.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto const address = pellora::parse_web_address(text);
    if (!address)
        return 0;
    auto const cleaned = pellora::clean_link(text, { true, true });
    if (!pellora::checked_web_address(cleaned))
        std::abort();
    pellora::LinkRule by_host;
    by_host.host = address->host_and_port();
    by_host.path = address->path;
    by_host.profile = { "/p", "chromium", "P" };
    pellora::LinkRule by_pattern;
    by_pattern.pattern = std::string(text.substr(0, text.size() / 2)) + "*";
    by_pattern.profile = by_host.profile;
    (void)pellora::checked_rule(by_host);
    (void)pellora::route_link(text, { {}, { by_host, by_pattern } });
    return 0;
}
