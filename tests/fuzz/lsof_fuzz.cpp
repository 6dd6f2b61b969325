// The parsers of lsof's TCP and UDP listings, fed any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ports/lsof_parser.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)pellora::parse_lsof_tcp(text);
    (void)pellora::parse_lsof_udp(text);
    return 0;
}
