// The link rules file, fed any bytes: read, written again and read back, and every rule it holds matched
// against a few addresses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/links/link_rules_store.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const read = pellora::parse_link_rules({ reinterpret_cast<char const*>(data), size });
    // What is written is read back as it was.
    auto const again = pellora::parse_link_rules(pellora::link_rules_text(read.rules));
    if (again.rules != read.rules || again.problem)
        std::abort();
    for (auto const* link : { "https://docs.example.org:8443/a/b?c=d#e", "http://xn--bcher-kva.example/" }) {
        auto const address = pellora::parse_web_address(link).value();
        (void)pellora::first_matching_rule(read.rules.rules, address);
    }
    return 0;
}
