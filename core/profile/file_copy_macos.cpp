/*
 * Copies the whole length through the buffer, then sets the output's length, which trims older
 * content or pads with zeros if the input shrank.
 */
#include "core/profile/file_copy.h"

#include <cerrno>
#include <unistd.h>

#include "core/text.h"

namespace pellora {

Result<void> copy_file_contents(int in, int out, std::uint64_t size)
{
    if (auto copied = copy_range_buffered(in, out, 0, size); !copied)
        return copied;
    if (::ftruncate(out, static_cast<off_t>(size)) != 0)
        return fail(errno_text(errno));
    return {};
}

} // namespace pellora
