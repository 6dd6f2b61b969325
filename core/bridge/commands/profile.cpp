#include "core/bridge/commands/profile.h"

#include "core/profile/metadata_file.h"
#include "core/profile/scanner.h"

namespace pellora {

Result<json> scan_profiles_shared_command(Context&, Args const& args)
{
    auto names = scan_profiles(args.text("path"));
    if (!names)
        return fail(names.error());
    return json(*names);
}

Result<json> scan_profiles_with_metadata_shared_command(Context&, Args const& args)
{
    auto infos = scan_profiles_with_metadata(args.text("path"));
    if (!infos)
        return fail(infos.error());
    return json(*infos);
}

Result<json> get_profile_metadata_shared_command(Context&, Args const& args)
{
    auto metadata = get_profile_metadata(args.text("profilePath"));
    if (!metadata)
        return fail(metadata.error());
    return json(*metadata);
}

Result<json> save_profile_metadata_shared_command(Context&, Args const& args)
{
    auto saved = save_profile_metadata(args.text("profilePath"), args.metadata("metadata"));
    if (!saved)
        return fail(saved.error());
    return json(nullptr);
}

} // namespace pellora
