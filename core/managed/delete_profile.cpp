#include "core/deletion_rules.h"
#include "core/discovery/profile_in_use.h"
#include "core/discovery/running_marks.h"
#include "core/files/remove_tree.h"
#include "core/files/whole_file.h"
#include "core/managed/library_folder.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<void> delete_profile(
    std::string const& id, AppFolders const& folders, std::vector<fs::path> const& volume_roots)
{
    auto const found = find_library_profile(folders, id);
    if (!found)
        return fail(found.error());
    if (!*found)
        return {};
    // Only folders are profiles: a file that happens to lie in the library is left alone.
    if (!(*found)->is_folder)
        return fail("Invalid profile path");
    auto const& canonical = (*found)->canonical;
    auto const scope = deletion_scope(folders, volume_roots);
    switch (deletion_refusal(canonical, scope)) {
    case Refusal::HomeNotAUserFolder:
        return fail("Failed to delete profile: " + home_refusal_text(scope.home));
    case Refusal::OutsideSafeFolders:
        return fail("Invalid profile path");
    case Refusal::None:
        break;
    }
    // A browser running on the folder would go on writing into it, and make it again.
    RunningProfiles const running(platform::list_processes(), native_running_context(folders));
    if (running.contains(path_text((*found)->joined)) || running.contains(path_text(canonical))) {
        auto shown = read_text_file(canonical / ".profile-name", Links::Refuse);
        auto const name = shown && !trim(*shown).empty() ? std::string(trim(*shown)) : id;
        return fail(name + " is in use by " + browser_shown_for(canonical, std::nullopt, folders)
            + "; close it first");
    }
    if (auto removed = remove_tree(canonical); !removed)
        return fail("Failed to delete profile: " + removed.error().text);
    return {};
}

} // namespace pellora
