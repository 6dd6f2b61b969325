// core/bridge/commands/managed.h: the commands of the profile library and installed browsers (launching is
// in core/bridge/commands/launch.h).
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> list_profiles_command(Context& context, Args const& args);
[[nodiscard]] Result<json> create_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> import_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> delete_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> list_installed_browsers_command(Context& context, Args const& args);

} // namespace pellora
