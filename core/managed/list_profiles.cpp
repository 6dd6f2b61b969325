/*
 * Lists the library by scanning its base folder, which profiles_base_dir tries to create when
 * missing, and turning each scan result into a Profile in the scan's order.
 */
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/profile/scanner.h"

namespace pellora {

Result<std::vector<Profile>> list_profiles(AppFolders const& folders)
{
    auto infos = scan_profiles_with_metadata(profiles_base_dir(folders));
    if (!infos)
        return fail(infos.error());
    std::vector<Profile> profiles;
    profiles.reserve(infos->size());
    for (auto const& info : *infos)
        profiles.push_back(from_info(info));
    return profiles;
}

} // namespace pellora
