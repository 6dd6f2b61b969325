#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/files/copy_dir.h"
#include "core/files/file_lock.h"
#include "core/files/folder_size.h"
#include "core/files/path_checks.h"
#include "core/files/path_within.h"
#include "core/files/whole_file.h"
#include "core/managed/import_copy.h"
#include "core/managed/import_staging.h"
#include "core/managed/profile_files.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/managed/uuid.h"
#include "core/profile/profile_name.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// A profile folder of a Chrome-style user-data folder: it holds "Preferences" and its parent "Local
// State", while it holds none itself (a whole user-data folder is copied as it is).
bool is_user_data_profile(fs::path const& folder)
{
    return path_exists(folder / "Preferences") && path_exists(folder.parent_path() / "Local State")
        && !path_exists(folder / "Local State");
}

// The "Local State" of a user-data folder whose only profile is the copy in "Default": the source
// profile's entry of the browser's profile list under the library profile's name, and the parent's keys
// for encrypted data (where the platform keeps them there), so that the copy's saved data stays readable.
Result<void> write_own_local_state(fs::path const& source, fs::path const& user_data, std::string const& name)
{
    using ordered = nlohmann::ordered_json;
    ordered entry = ordered::object();
    ordered crypt;
    if (auto text = read_small_file(source.parent_path() / "Local State")) {
        auto const keep = [](int depth, ordered::parse_event_t, ordered&) { return depth <= 64; };
        auto const parent = ordered::parse(*text, keep, false);
        if (!parent.is_discarded() && parent.is_object()) {
            auto const pointer = ordered::json_pointer("/profile/info_cache") / path_text(source.filename());
            if (parent.contains(pointer) && parent.at(pointer).is_object())
                entry = parent.at(pointer);
            if (auto it = parent.find("os_crypt"); it != parent.end() && it->is_object())
                crypt = *it;
        }
    }
    entry["name"] = name;
    ordered state = { { "profile",
        { { "info_cache", { { "Default", entry } } }, { "last_used", "Default" },
            { "profiles_order", ordered::array({ "Default" }) } } } };
    if (!crypt.is_null())
        state["os_crypt"] = crypt;
    std::string bytes;
    try {
        bytes = state.dump(-1, ' ', false, ordered::error_handler_t::replace);
    } catch (nlohmann::json::exception const& e) {
        return fail(e.what());
    }
    return write_file_atomically(user_data / "Local State", bytes, FileAccess::OwnerOnly);
}

} // namespace

Result<Profile> import_profile(std::string const& source, std::string const& browser, std::string const& name,
    AppFolders const& folders, platform::BrowserTable const& browsers)
{
    // The copy goes where a new profile of the browser would: a Snap's into the Snap's own folder.
    auto place = new_profile_place(browser, std::nullopt, folders, browsers);
    if (!place)
        return fail(place.error());
    auto const library = place->parent == folders.profiles_base ? std::nullopt : std::optional(place->parent);
    if (library) {
        std::error_code ec;
        if (fs::create_directories(*library, ec); ec)
            return fail("Failed to copy profile: " + error_text(ec));
    }
    return import_copy(source, browser, name, folders, {}, {}, {}, CopyFrom::Outside, {}, library);
}

namespace {

// The names the library's profiles and the copies being made into it have.
Result<std::vector<std::string>> taken_names(AppFolders const& folders, fs::path const& base)
{
    auto profiles = list_profiles(folders);
    if (!profiles)
        return fail(profiles.error());
    auto names = names_being_copied(base);
    for (auto const& profile : *profiles)
        names.push_back(profile.name);
    return names;
}

} // namespace

Result<Profile> import_copy(std::string const& source, std::string const& browser,
    std::string const& given_name, AppFolders const& folders, CopyOptions const& options,
    std::function<void(std::uint64_t total)> const& sized, FinishCopy const& finish, CopyFrom from_where,
    ChooseName const& choose_name, std::optional<fs::path> const& library_folder)
{
    // Only a folder is copied: a device or FIFO given here would be read until the disk is full.
    std::error_code ec;
    if (!fs::is_directory(fs::status(source, ec)))
        return fail("Source path does not exist: " + source);
    auto const from = fs::canonical(source, ec);
    if (ec)
        return fail("Source path does not exist: " + source);

    // A copy of a folder that holds the library would copy itself without end.
    auto const base = library_folder ? *library_folder : profiles_base_dir(folders);
    auto const library = fs::weakly_canonical(base, ec);
    if (!ec && is_within(library, from))
        return fail("Cannot import a folder that holds the profile library: " + source);
    bool const library_profile
        = from_where == CopyFrom::LibraryProfile && !ec && from.parent_path() == library;
    if (!ec && is_within(from, library) && !library_profile)
        return fail("Cannot import a folder from inside the profile library: " + source);

    auto const size = dir_size_bytes(from);
    if (size > kMaxImportBytes) {
        char gib[32];
        std::snprintf(gib, sizeof gib, "%.1f", static_cast<double>(size) / static_cast<double>(1ull << 30));
        return fail(std::string("Profile is too large (") + gib + " GB, max 5 GB)");
    }
    if (sized)
        sized(size);

    auto id = new_uuid_v4();
    if (!id)
        return fail("Failed to copy profile: " + id.error());
    std::string name = given_name;
    std::optional<FileLock> naming;
    if (choose_name) {
        // The name is chosen and written into the staging folder under the library's lock, so a copy
        // started at the same time, here or in another Pellora process, sees it taken.
        auto lock = FileLock::wait_for(base);
        if (!lock)
            return fail("Failed to lock the profile library: " + lock.error());
        naming = std::move(*lock);
        auto taken = taken_names(folders, base);
        if (!taken)
            return fail(taken.error());
        name = choose_name(*taken);
    }
    // A name that will be refused is refused before gigabytes are copied for nothing.
    if (auto cleaned = sanitize_profile_name(name); !cleaned)
        return fail(cleaned.error());
    // The copy is made in a hidden folder and becomes a profile only when it is whole; a failure (or a
    // process killed half way) leaves no half profile in the list.
    auto staging = ImportStaging::create(base, *id);
    if (!staging)
        return fail("Failed to copy profile: " + staging.error());
    if (naming) {
        if (auto reserved = write_file_atomically(staging->path() / kProfileNameFileName, name); !reserved)
            return fail("Failed to write profile name: " + reserved.error());
        naming.reset();
    }
    // A profile of a browser's user-data folder becomes the Default profile of a user-data folder of its
    // own: started on the library folder, the browser then opens it with its own data, where a copy at the
    // top would have the browser make a new, empty Default beside it.
    bool const one_profile = from_where == CopyFrom::Outside && is_user_data_profile(from);
    auto const into = one_profile ? staging->path() / "Default" : staging->path();
    if (auto copied = copy_dir_recursive(from, into, options); !copied)
        return fail("Failed to copy profile: " + copied.error());
    auto profile = write_profile_files(staging->path(), browser, name);
    if (!profile)
        return fail(profile.error());
    if (one_profile) {
        if (auto state = write_own_local_state(from, staging->path(), profile->name); !state)
            return fail("Failed to copy profile: " + state.error());
    }
    if (finish) {
        if (auto finished = finish(staging->path(), *profile); !finished)
            return fail(finished.error());
    }
    if (auto published = staging->publish(); !published)
        return fail("Failed to copy profile: " + published.error());
    profile->id = *id;
    profile->path = base / *id;
    return profile;
}

} // namespace pellora
