/*
 * Hands the folder path from the arguments to the profile scanner or the metadata file functions
 * and turns their results into replies; the context goes unused.
 */
#include "core/bridge/commands/profile.h"

#include "core/bridge/reply.h"
#include "core/profile/metadata_file.h"
#include "core/profile/scanner.h"

namespace pellora {

Result<json> scan_profiles_shared_command(Context&, Args const& args)
{
    return reply(scan_profiles(args.text("path")));
}

Result<json> scan_profiles_with_metadata_shared_command(Context&, Args const& args)
{
    return reply(scan_profiles_with_metadata(args.text("path")));
}

Result<json> get_profile_metadata_shared_command(Context&, Args const& args)
{
    return reply(get_profile_metadata(args.text("profilePath")));
}

// Answers null once saved, since there is no value to return.
Result<json> save_profile_metadata_shared_command(Context&, Args const& args)
{
    return reply(save_profile_metadata(args.text("profilePath"), args.metadata("metadata")));
}

} // namespace pellora
