#include "core/bridge/commands/links.h"

namespace pellora::commands {

Result<LinkHandlerState> get_link_handler(Context& context)
{
    return link_handler_state(context.link_desktop, context.folders.data);
}

Result<void> enable_link_handler(Context& context)
{
    return pellora::enable_link_handler(context.link_desktop, context.folders.data);
}

} // namespace pellora::commands
