#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/profile/scanner.h"
#include "core/text.h"

namespace pellora {

Result<std::vector<Profile>> list_profiles()
{
    auto infos = scan_profiles_with_metadata(path_text(profiles_base_dir()));
    if (!infos)
        return fail(infos.error());
    std::vector<Profile> profiles;
    profiles.reserve(infos->size());
    for (auto const& info : *infos)
        profiles.push_back(from_info(info));
    return profiles;
}

} // namespace pellora
