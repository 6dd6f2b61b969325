// core/bridge/commands/managed.h: the commands of the profile library, launching and installed browsers.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> list_profiles_command(Context& context, Args const& args);
[[nodiscard]] Result<json> create_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> import_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> delete_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> launch_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> launch_source_profile_command(Context& context, Args const& args);
[[nodiscard]] Result<json> list_installed_browsers_command(Context& context, Args const& args);

} // namespace pellora
