#include "core/bridge/validate_path.h"
#include "core/log.h"
#include "core/managed/profile_files.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/uuid.h"
#include "core/profile/profile_name.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<Profile> create_profile(std::string const& browser, std::string const& name,
    std::optional<std::string> const& base_dir, std::vector<fs::path> const& volume_roots)
{
    auto logger = log::get("pellora_lib::profile_manager");
    logger->debug("[CREATE_PROFILE] browser={}, name={}, base_dir={}", browser, name,
        base_dir ? "\"" + *base_dir + "\"" : std::string("(not given)"));

    // Everything that can be refused is checked before the first folder is made.
    if (auto cleaned = sanitize_profile_name(name); !cleaned)
        return fail(cleaned.error());
    if (base_dir) {
        if (auto checked = validate_path(*base_dir, volume_roots); !checked)
            return fail(checked.error());
    }
    auto id = new_uuid_v4();
    if (!id)
        return fail("Failed to create profile dir: " + id.error());

    auto const folder = (base_dir ? fs::path(*base_dir) : profiles_base_dir()) / *id;
    logger->debug("[CREATE_PROFILE] profile_dir={}", path_text(folder));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return fail("Failed to create profile dir: " + error_text(ec));

    auto profile = write_profile_files(folder, browser, name);
    if (!profile) {
        // The folder is new and holds only what was just written: leave no half-made profile behind.
        fs::remove_all(folder, ec);
        return fail(profile.error());
    }
    logger->debug("[CREATE_PROFILE] SUCCESS: id={}, path={}", profile->id, profile->path);
    return profile;
}

} // namespace pellora
