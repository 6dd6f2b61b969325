#include "core/bridge/commands/link_handler_commands.h"

#include "core/links/link_handler.h"
#include "platform/link_handler.h"

namespace pellora {

Result<json> get_link_handler_command(Context& context, Args const&)
{
    auto enabled = link_handler_enabled(context.link_desktop);
    if (!enabled)
        return fail(enabled.error());
    return json { { "enabled", *enabled } };
}

Result<json> enable_link_handler_command(Context& context, Args const&)
{
    auto executable = platform::own_executable();
    if (!executable)
        return fail(executable.error());
    if (auto enabled = enable_link_handler(context.link_desktop, context.folders.data, *executable); !enabled)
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
