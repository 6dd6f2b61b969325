// The parser of netstat's table, fed any bytes, with both platforms' port separators.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ports/netstat_parser.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)pellora::parse_netstat_listening(text, ':');
    (void)pellora::parse_netstat_listening(text, '.');
    return 0;
}
