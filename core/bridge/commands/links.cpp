#include "core/bridge/commands/links.h"

#include "core/links/link_handler.h"
#include "platform/link_handler.h"

namespace pellora::commands {

Result<LinkHandlerState> get_link_handler(Context& context)
{
    auto enabled = link_handler_enabled(context.link_desktop);
    if (!enabled)
        return fail(enabled.error());
    return LinkHandlerState { *enabled };
}

Result<void> enable_link_handler(Context& context)
{
    auto executable = platform::own_executable();
    if (!executable)
        return fail(executable.error());
    return pellora::enable_link_handler(context.link_desktop, context.folders.data, *executable);
}

} // namespace pellora::commands
