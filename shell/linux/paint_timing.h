// shell/linux/paint_timing.h: logging when the page first painted content, for the start-up benchmark.
#pragma once

#include <webkit2/webkit2.h>

namespace pellora::gtk {

// When the log shows debug lines, the page reports its first contentful paint and the shell logs
// "[PAINT] first-contentful-paint at <ms since the epoch>". Otherwise nothing is added to the page.
void attach_paint_timing(WebKitUserContentManager* manager);

} // namespace pellora::gtk
