#include "shell/linux/page_painting.h"

#include <cstdlib>

#include "core/log.h"
#include "platform/graphics_device.h"

namespace pellora {

void choose_page_painting()
{
    if (platform::has_graphics_device())
        return;
    // The web processes read it once, when they start; a value already set is the user's choice.
    setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0);
    log::get("shell")->trace("[START] no graphics processor: the page is painted by the processor");
}

} // namespace pellora
