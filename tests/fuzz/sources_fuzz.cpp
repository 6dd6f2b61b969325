// The sources file's reader, fed any bytes: what it accepts is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/discovery/profile_source_store.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto sources = pellora::parse_profile_sources({ reinterpret_cast<char const*>(data), size });
    if (!sources)
        return 0;
    if (pellora::parse_profile_sources(pellora::profile_sources_text(*sources)) != sources)
        std::abort();
    return 0;
}
