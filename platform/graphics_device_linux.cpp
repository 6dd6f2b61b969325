/*
 * Applies the Linux rule to /dev/dri; an unset variable arrives as null, which asks for nothing.
 */
#include <cstdlib>

#include "platform/graphics_device.h"

namespace pellora::platform {

bool has_graphics_device()
{
    return has_graphics_device_linux("/dev/dri", std::getenv("LIBGL_ALWAYS_SOFTWARE"));
}

} // namespace pellora::platform
