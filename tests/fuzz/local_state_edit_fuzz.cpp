// Taking a profile out of a Chrome-style browser's Local State, fed any bytes as the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/profile/local_state_edit.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)pellora::local_state_without({ reinterpret_cast<char const*>(data), size }, "Profile 1");
    return 0;
}
