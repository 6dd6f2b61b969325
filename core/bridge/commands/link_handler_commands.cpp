/*
 * Reads and switches the desktop's link handling; the first failing step ends a command with its
 * error text.
 */
#include "core/bridge/commands/link_handler_commands.h"

#include "core/links/link_handler.h"
#include "platform/app_dirs.h"
#include "platform/link_handler.h"

namespace pellora {

namespace {

// Worked out from the process's current environment on each call, not taken from the context's
// folders.
std::filesystem::path data_dir() { return platform::app_data_dir(platform::current_environment()); }

} // namespace

Result<json> get_link_handler_command(Context&, Args const&)
{
    auto enabled = link_handler_enabled();
    if (!enabled)
        return fail(enabled.error());
    return json { { "enabled", *enabled } };
}

Result<json> enable_link_handler_command(Context&, Args const&)
{
    // The handler is set up for this executable, so an unknown path ends the command before
    // anything is enabled.
    auto executable = platform::own_executable();
    if (!executable)
        return fail(executable.error());
    if (auto enabled = enable_link_handler(data_dir(), *executable); !enabled)
        return fail(enabled.error());
    return json(nullptr);
}

Result<json> disable_link_handler_command(Context&, Args const&)
{
    if (auto disabled = disable_link_handler(data_dir()); !disabled)
        return fail(disabled.error());
    return json(nullptr);
}

} // namespace pellora
