// The reader of a Firefox-family browser's profiles.ini, fed any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/discovery/firefox_profiles.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)pellora::parse_profiles_ini({ reinterpret_cast<char const*>(data), size });
    return 0;
}
