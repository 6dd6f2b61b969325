// core/bridge/commands/profile_settings.h: the commands that read and save the look and order settings of
// any listed profile: from the profile's own metadata file when its folder has one of ours, else from the
// application's own store, so a browser's folder is never written.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

// `paths`: the settings of each folder that passes the path check, as [{"path", "metadata"}] in the
// order given (the path as sent), each record with its set members only. Folders that fail the check,
// whose metadata file cannot be read or that have nothing set are left out: a long list answers with the
// few profiles that have a look of their own.
[[nodiscard]] Result<json> list_profile_settings_command(Context& context, Args const& args);

// `profilePath` (checked and resolved): the folder's record, the default record when none is kept.
[[nodiscard]] Result<json> get_source_profile_settings_command(Context& context, Args const& args);

// `profilePath` (checked and resolved), `metadata`: replaces the folder's record where it is kept.
[[nodiscard]] Result<json> save_source_profile_settings_command(Context& context, Args const& args);

// `profilePath` (checked and resolved), `look` (the look members only, read_profile_look): changes only
// those members of the folder's record, where it is kept, under the record's lock; every other member
// (a start's counters, launch settings) stays as it is at that moment. Null.
[[nodiscard]] Result<json> save_profile_look_command(Context& context, Args const& args);

} // namespace pellora
