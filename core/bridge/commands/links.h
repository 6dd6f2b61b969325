// core/bridge/commands/links.h: the bodies of the commands of Pellora as the desktop's handler of web links:
// the Settings switch, the rules that pick a profile for a link and the question which one a link gets.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/links/link_handler.h"

namespace pellora::commands {

[[nodiscard]] Result<LinkHandlerState> get_link_handler(Context& context);
// Makes the desktop's program (this very program, or the command beside the window) its handler of web
// links.
[[nodiscard]] Result<void> enable_link_handler(Context& context);

} // namespace pellora::commands
