/*
 * Asks gethostname for the name.
 */
#include "platform/host_name.h"

#include <unistd.h>

namespace pellora::platform {

std::string host_name()
{
    char buffer[256] = {};
    // The zeroed last byte is held back, so a cut name stays terminated.
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return buffer;
}

} // namespace pellora::platform
