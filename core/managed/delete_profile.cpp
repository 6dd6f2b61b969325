#include "core/deletion_rules.h"
#include "core/managed/library_folder.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/remove_tree.h"

namespace pellora {

namespace fs = std::filesystem;

Result<void> delete_profile(
    std::string const& id, AppFolders const& folders, std::vector<fs::path> const& volume_roots)
{
    if (!is_acceptable_profile_id(id))
        return fail("Invalid profile ID");
    auto const base = profiles_base_dir(folders);
    auto const folder = base / id;
    std::error_code ec;
    auto status = fs::status(folder, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return {};
    // Only folders are profiles: a file that happens to lie in the library is left alone.
    if (!fs::is_directory(status))
        return fail("Invalid profile path");
    auto canonical = resolve_library_folder(base, folder);
    if (!canonical)
        return fail(canonical.error());
    auto const scope = deletion_scope(folders, volume_roots);
    switch (deletion_refusal(*canonical, scope)) {
    case Refusal::HomeNotAUserFolder:
        return fail("Failed to delete profile: " + home_refusal_text(scope.home));
    case Refusal::OutsideSafeFolders:
        return fail("Invalid profile path");
    case Refusal::None:
        break;
    }
    if (auto removed = remove_tree(*canonical); !removed)
        return fail("Failed to delete profile: " + removed.error().text);
    return {};
}

} // namespace pellora
