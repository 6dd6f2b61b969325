#include "core/managed/library_folder.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<void> delete_profile(std::string const& id)
{
    if (!is_acceptable_profile_id(id))
        return fail("Invalid profile ID");
    auto const base = profiles_base_dir();
    auto const folder = base / id;
    std::error_code ec;
    auto status = fs::status(folder, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return {};
    auto canonical = resolve_library_folder(base, folder);
    if (!canonical)
        return fail(canonical.error());
    // remove_all removes links themselves, never what they point to.
    fs::remove_all(*canonical, ec);
    if (ec)
        return fail("Failed to delete profile: " + error_text(ec));
    return {};
}

} // namespace pellora
