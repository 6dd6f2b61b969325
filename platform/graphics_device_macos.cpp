/*
 * Answers yes without looking at devices or the environment.
 */
#include "platform/graphics_device.h"

namespace pellora::platform {

bool has_graphics_device() { return true; }

} // namespace pellora::platform
