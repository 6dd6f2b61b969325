#include <cstdio>

#include "core/managed/profile_files.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/uuid.h"
#include "core/profile/copy_dir.h"
#include "core/profile/dir_size.h"
#include "core/profile/profile_name.h"

namespace pellora {

namespace fs = std::filesystem;

Result<Profile> import_profile(std::string const& source, std::string const& browser, std::string const& name)
{
    std::error_code ec;
    if (!fs::is_directory(fs::status(source, ec)))
        return fail("Source path does not exist: " + source);

    auto const size = dir_size_bytes(source);
    if (size > kMaxImportBytes) {
        char gib[32];
        std::snprintf(gib, sizeof gib, "%.1f", static_cast<double>(size) / static_cast<double>(1ull << 30));
        return fail(std::string("Profile is too large (") + gib + " GB, max 5 GB)");
    }
    // A name that will be refused is refused before gigabytes are copied for nothing.
    if (auto cleaned = sanitize_profile_name(name); !cleaned)
        return fail(cleaned.error());

    auto id = new_uuid_v4();
    if (!id)
        return fail("Failed to copy profile: " + id.error());
    auto const folder = profiles_base_dir() / *id;

    auto remove_copy = [&] { fs::remove_all(folder, ec); };
    if (auto copied = copy_dir_recursive(source, folder); !copied) {
        remove_copy();
        return fail("Failed to copy profile: " + copied.error());
    }
    auto profile = write_profile_files(folder, browser, name);
    if (!profile) {
        remove_copy();
        return fail(profile.error());
    }
    return profile;
}

} // namespace pellora
