/*
 * Clones a library profile and reports its progress; both commands meet in the state's `clones`,
 * looked up by the same id.
 */
#include "core/bridge/commands/clone_commands.h"

#include "core/managed/clone_profile.h"

namespace pellora {

Result<json> clone_profile_command(Context& context, Args const& args)
{
    auto profile = clone_profile(args.text("id"), context.folders, context.state.clones);
    if (!profile)
        return fail(profile.error());
    return json(*profile);
}

Result<json> clone_progress_command(Context& context, Args const& args)
{
    auto status = context.state.clones.status(args.text("id"));
    // No status for this id is answered with null, not with a failure.
    if (!status)
        return json(nullptr);
    return json { { "copied_bytes", status->copied_bytes }, { "total_bytes", status->total_bytes } };
}

} // namespace pellora
