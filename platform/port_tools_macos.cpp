/*
 * Selects the macOS tools as the ones this platform uses.
 */
#include "platform/port_tools.h"

namespace pellora::platform {

PortTools port_tools() { return port_tools_macos(); }

} // namespace pellora::platform
