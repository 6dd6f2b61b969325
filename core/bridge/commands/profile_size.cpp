/*
 * Measures a folder while a stop flag is registered under the caller's request id, so that the
 * cancel command can set it from another call.
 */
#include "core/bridge/commands/profile_size.h"

#include "core/profile/folder_size.h"

namespace pellora {

Result<json> measure_profile_size_command(Context& context, Args const& args)
{
    auto const& id = args.text("requestId");
    auto const stop = context.state.size_requests.begin(id);
    auto size = measure_folder_size(args.text("path"), *stop);
    // Comes before the result is examined, so failed and cancelled measurements release their id
    // too.
    context.state.size_requests.end(id);
    if (!size)
        return fail(size.error());
    if (!*size)
        return json { { "cancelled", true } };
    return json { { "bytes", **size } };
}

Result<json> cancel_profile_size_command(Context& context, Args const& args)
{
    context.state.size_requests.cancel(args.text("requestId"));
    return json(nullptr);
}

} // namespace pellora
