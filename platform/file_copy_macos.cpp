/*
 * Copies everything through the shared buffer, then sets the length, which cuts off longer content
 * `out` held before.
 */
#include "platform/file_copy.h"

#include <unistd.h>

namespace pellora::platform {

Expected<void> copy_file_contents(int in, int out, std::uint64_t size)
{
    if (auto copied = copy_range_buffered(in, out, 0, size); !copied)
        return copied;
    if (::ftruncate(out, static_cast<off_t>(size)) != 0)
        return last_failure();
    return {};
}

} // namespace pellora::platform
