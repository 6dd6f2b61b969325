// The reader of a process's control-group list, fed any bytes: a delegated subtree's groups are named by
// whoever runs there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ports/control_group.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    (void)pellora::control_group_owner(std::string_view(reinterpret_cast<char const*>(data), size));
    return 0;
}
