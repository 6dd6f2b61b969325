#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/files/remove_tree.h"
#include "core/log.h"
#include "core/managed/profile_files.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/uuid.h"
#include "core/profile/profile_name.h"
#include "core/text.h"
#include "core/validate_path.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

Result<Profile> create_profile(std::string const& browser, std::string const& name,
    std::optional<std::string> const& base_dir, AppFolders const& folders,
    std::vector<fs::path> const& volume_roots, platform::BrowserTable const& browsers)
{
    auto logger = log::get("pellora_lib::profile_manager");
    logger->debug("[CREATE_PROFILE] browser={}, name={}, base_dir={}", browser, name,
        base_dir ? "\"" + *base_dir + "\"" : std::string("(not given)"));

    // Everything that can be refused is checked before the first folder is made.
    if (auto cleaned = sanitize_profile_name(name); !cleaned)
        return fail(cleaned.error());
    if (base_dir) {
        if (auto checked = validate_path(*base_dir, folders, volume_roots); !checked)
            return fail(checked.error());
    }
    // A sandboxed browser that could not open the folder would start a new, empty profile elsewhere.
    auto place = new_profile_place(browser, base_dir, folders, browsers);
    if (!place)
        return fail(place.error());
    auto id = new_uuid_v4();
    if (!id)
        return fail("Failed to create profile dir: " + id.error());

    auto const& base = place->parent;
    if (!base_dir) {
        std::error_code ec;
        if (base == folders.profiles_base)
            (void)profiles_base_dir(folders);
        else if (fs::create_directories(base, ec); ec)
            return fail("Failed to create profile dir: " + error_text(ec));
    }
    auto const folder = base / *id;
    logger->debug("[CREATE_PROFILE] profile_dir={}", path_text(folder));
    // The new folder is made and, on a failure, removed relative to its opened parent: whatever happens to
    // the path meanwhile, only the folder made here can go again.
    platform::UniqueFd parent(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid() || ::mkdirat(parent.get(), id->c_str(), 0777) != 0)
        return fail("Failed to create profile dir: " + errno_text(errno));

    auto profile = write_profile_files(folder, browser, name);
    if (!profile) {
        if (auto removed = remove_tree_at(parent.get(), *id, folder); !removed)
            logger->warn(
                "Failed to remove the unfinished profile {}: {}", path_text(folder), removed.error().text);
        return fail(profile.error());
    }
    logger->debug("[CREATE_PROFILE] SUCCESS: id={}, path={}", profile->id, path_text(profile->path));
    std::vector<Profile> made { std::move(*profile) };
    mark_builds(made, browsers);
    return std::move(made.front());
}

} // namespace pellora
