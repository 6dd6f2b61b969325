// core/bridge/commands/discovery.h: the commands of profile sources and discovered profiles.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

[[nodiscard]] Result<json> list_sources_command(Context& context, Args const& args);
// {"file", "problem", "copy" (or null), "message"} when the sources file was found damaged or unreadable
// (at start-up, or by a change since), once; null otherwise.
[[nodiscard]] Result<json> take_sources_notice_command(Context& context, Args const& args);
[[nodiscard]] Result<json> add_source_command(Context& context, Args const& args);
[[nodiscard]] Result<json> remove_source_command(Context& context, Args const& args);
[[nodiscard]] Result<json> list_all_source_profiles_command(Context& context, Args const& args);
// `paths`, and `requestId` (optional): while a deletion given an id runs, delete_progress answers how far
// it has come. Fails only when a deletion of the same id is running already.
[[nodiscard]] Result<json> delete_source_profiles_command(Context& context, Args const& args);
// What delete_source_profiles would refuse for the paths now, without deleting anything.
[[nodiscard]] Result<json> deletion_refusals_command(Context& context, Args const& args);
// {"folder", "folders", "removed_entries", "total_entries"} of the running deletion `requestId`, or null
// when none runs (not begun yet, or ended).
[[nodiscard]] Result<json> delete_progress_command(Context& context, Args const& args);
[[nodiscard]] Result<json> scan_custom_path_command(Context& context, Args const& args);

} // namespace pellora
