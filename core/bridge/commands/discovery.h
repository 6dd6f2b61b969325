// core/bridge/commands/discovery.h: the commands of profile sources and discovered profiles.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> list_sources_command(Context& context, Args const& args);
[[nodiscard]] Result<json> add_source_command(Context& context, Args const& args);
[[nodiscard]] Result<json> remove_source_command(Context& context, Args const& args);
[[nodiscard]] Result<json> list_all_source_profiles_command(Context& context, Args const& args);
[[nodiscard]] Result<json> delete_source_profiles_command(Context& context, Args const& args);
// What delete_source_profiles would refuse for the paths now, without deleting anything.
[[nodiscard]] Result<json> deletion_refusals_command(Context& context, Args const& args);
[[nodiscard]] Result<json> scan_custom_path_command(Context& context, Args const& args);

} // namespace pellora
