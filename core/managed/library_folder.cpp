/*
 * Turns a profile id into a folder through two barriers: the id's text is checked before it is
 * joined to a base, and the joined path is then resolved and compared with the resolved base. An
 * id that matches nothing is a success holding an empty optional, which lets the search move on
 * from the main library to the Snap libraries.
 */
#include "core/managed/library_folder.h"

#include "core/files/path_checks.h"
#include "core/files/path_within.h"
#include "core/managed/profiles_base_dir.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

bool is_acceptable_profile_id(std::string_view id)
{
    // A hidden folder of the library is an import or clone still being copied ("." is the library itself,
    // refused as such).
    if (id.size() > 1 && id.front() == '.')
        return false;
    // Refusing "/" also keeps an absolute id out, which would replace the base when joined to it.
    return id.find('/') == std::string_view::npos && id.find('\\') == std::string_view::npos
        && id.find("..") == std::string_view::npos;
}

Result<fs::path> resolve_library_folder(fs::path const& base, fs::path const& folder)
{
    std::error_code ec;
    auto const canonical_base = fs::canonical(base, ec);
    if (ec)
        return fail("Failed to resolve profiles dir: " + error_text(ec));
    // Resolving follows links, so a link inside the library that leads out of it fails the
    // comparison below. The ids "" and "." resolve to the base and fail there too.
    auto const canonical_folder = fs::canonical(folder, ec);
    if (ec)
        return fail("Failed to resolve profile path: " + error_text(ec));
    if (!is_strictly_below(canonical_folder, canonical_base))
        return fail("Invalid profile path");
    return canonical_folder;
}

Result<std::optional<LibraryFolder>> find_library_folder(fs::path const& base, std::string const& id)
{
    if (!is_acceptable_profile_id(id))
        return fail("Invalid profile ID");
    auto folder = base / id;
    std::error_code ec;
    auto const status = fs::status(folder, ec);
    // A dangling link counts as nothing there, and so does a path whose status cannot be read.
    if (ec || status.type() == fs::file_type::not_found)
        return std::optional<LibraryFolder> {};
    auto canonical = resolve_library_folder(base, folder);
    if (!canonical)
        return fail(canonical.error());
    return LibraryFolder { std::move(folder), std::move(*canonical), fs::is_directory(status) };
}

Result<std::optional<LibraryFolder>> find_library_profile(AppFolders const& folders, std::string const& id)
{
    auto found = find_library_folder(profiles_base_dir(folders), id);
    // An error ends the search just as a hit does; only an empty result goes on to the Snaps.
    if (!found || *found)
        return found;
    for (auto const& snap_library : folders.snap_libraries) {
        if (!is_folder(snap_library))
            continue;
        auto in_snap = find_library_folder(snap_library, id);
        if (!in_snap || *in_snap)
            return in_snap;
    }
    return found;
}

} // namespace pellora
