/*
 * Answers the bridge commands about the desktop's web link handler by passing the context's link
 * desktop and data folder to the link handler functions, with a failure's text handed on and a
 * success that has no value answered as JSON null.
 */
#include "core/bridge/commands/link_handler_commands.h"

#include "core/links/link_handler.h"
#include "platform/link_handler.h"

namespace pellora {

Result<json> get_link_handler_command(Context& context, Args const&)
{
    // Asked anew on each call, since nothing is remembered here between calls.
    auto state = link_handler_state(context.link_desktop, context.folders.data);
    if (!state)
        return fail(state.error());
    return json { { "enabled", state->enabled }, { "handler", state->handler },
        { "previous", state->previous } };
}

Result<json> enable_link_handler_command(Context& context, Args const&)
{
    if (auto enabled = enable_link_handler(context.link_desktop, context.folders.data); !enabled)
        return fail(enabled.error());
    return json(nullptr);
}

Result<json> disable_link_handler_command(Context& context, Args const&)
{
    if (auto disabled = disable_link_handler(context.link_desktop, context.folders.data); !disabled)
        return fail(disabled.error());
    return json(nullptr);
}

} // namespace pellora
