// The metadata file's reader, fed any bytes: what it accepts is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/profile/metadata_text.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto record = pellora::parse_metadata_text({ reinterpret_cast<char const*>(data), size });
    if (!record)
        return 0;
    auto text = pellora::metadata_pretty_text(*record);
    if (!text)
        std::abort();
    auto again = pellora::parse_metadata_text(*text);
    if (!again || !(*again == *record))
        std::abort();
    return 0;
}
