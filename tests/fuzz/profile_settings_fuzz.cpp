// The reader of the browsers' profiles' looks, fed any bytes: what it reads whole is written and read
// back unchanged, and what it reads in part never crashes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/discovery/profile_settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const parsed = pellora::parse_profile_settings({ reinterpret_cast<char const*>(data), size });
    auto const text = pellora::profile_settings_text(parsed.entries);
    if (!text)
        return 0;
    auto const again = pellora::parse_profile_settings(*text);
    if (again.damaged || again.entries != parsed.entries)
        std::abort();
    return 0;
}
