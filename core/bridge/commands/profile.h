// core/bridge/commands/profile.h: the commands that scan profile folders and read or save their metadata.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> scan_profiles_shared_command(Context& context, Args const& args);
[[nodiscard]] Result<json> scan_profiles_with_metadata_shared_command(Context& context, Args const& args);
[[nodiscard]] Result<json> get_profile_metadata_shared_command(Context& context, Args const& args);
[[nodiscard]] Result<json> save_profile_metadata_shared_command(Context& context, Args const& args);

} // namespace pellora
