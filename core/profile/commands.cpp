/*
 * Answers each of the four profile commands with not_built and that command's name; neither the
 * context nor the arguments are read, so what is passed in makes no difference.
 */
#include "core/profile/commands.h"

#include "core/bridge/command_table.h"

namespace pellora {

Result<json> scan_profiles_shared_command(Context&, Args const&) { return not_built("scan_profiles_shared"); }
Result<json> scan_profiles_with_metadata_shared_command(Context&, Args const&)
{
    return not_built("scan_profiles_with_metadata_shared");
}
Result<json> get_profile_metadata_shared_command(Context&, Args const&)
{
    return not_built("get_profile_metadata_shared");
}
Result<json> save_profile_metadata_shared_command(Context&, Args const&)
{
    return not_built("save_profile_metadata_shared");
}

} // namespace pellora
