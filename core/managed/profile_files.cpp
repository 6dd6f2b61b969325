/*
 * Makes an existing folder a library profile by writing its metadata and then its name, and builds
 * the returned Profile from the same values without reading them back. A failed name write leaves
 * the metadata file in place.
 */
#include "core/managed/profile_files.h"

#include "core/files/whole_file.h"
#include "core/profile/metadata_file.h"
#include "core/profile/profile_name.h"
#include "core/text.h"

namespace pellora {

Result<Profile> write_profile_files(
    std::filesystem::path const& folder, std::string const& browser, std::string const& name)
{
    auto cleaned = sanitize_profile_name(name);
    if (!cleaned)
        return fail(cleaned.error());
    // The path must not end in a slash, since filename() would then be empty and so would the id.
    auto const id = path_text(folder.filename());
    auto const now = rfc3339_now();

    ProfileMetadata metadata;
    metadata.browser = browser;
    metadata.created_at = now;
    if (auto saved = save_profile_metadata(folder, metadata); !saved)
        return fail(saved.error());

    if (auto written = write_file_atomically(folder / kProfileNameFileName, *cleaned); !written)
        return fail("Failed to write profile name: " + written.error());

    return Profile { id, *cleaned, browser, folder, now, std::nullopt };
}

} // namespace pellora
