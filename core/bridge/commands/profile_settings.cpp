/*
 * Serves the profile settings commands in JSON, taking arguments by name and answering with
 * records or null. Each command first decides whether the folder holds its own metadata file, then
 * works on that file or on the application's store, where the folder's path text is the key.
 * Reading and saving must share that decision, or a saved record would not be found again.
 */
#include "core/bridge/commands/profile_settings.h"

#include <filesystem>

#include "core/discovery/profile_settings_store.h"
#include "core/profile/metadata_file.h"
#include "core/profile/profile_look.h"
#include "core/text.h"
#include "core/validate_path.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// A folder whose metadata file is ours (a profile Pellora made, wherever it lies) keeps its settings
// there; any other folder belongs to a browser and its settings live in the application's store.
bool has_own_metadata_file(fs::path const& folder)
{
    // A link is not followed, so even a dangling one counts as present. If the look-up fails for
    // another reason, ec is set and the folder is treated as having no metadata file.
    std::error_code ec;
    return fs::symlink_status(folder / kMetadataFileName, ec).type() != fs::file_type::not_found && !ec;
}

Result<ProfileMetadata> settings_of(fs::path const& folder, ProfileSettings const& store)
{
    if (has_own_metadata_file(folder))
        return get_profile_metadata(path_text(folder));
    auto found = store.find(path_text(folder));
    // No entry means the default record, not a failure, so a folder never saved before can still
    // be read.
    return found == store.end() ? ProfileMetadata {} : found->second;
}

} // namespace

Result<json> list_profile_settings_command(Context& context, Args const& args)
{
    // One read of the store serves all the paths of the list.
    auto const store = read_profile_settings(profile_settings_file(context.folders));
    json result = json::array();
    for (auto const& path : args.text_list("paths")) {
        auto folder = validate_path(path, context.folders, context.volume_roots);
        // A path that fails the check is passed over without failing the command, so one vanished
        // folder does not cost the others their settings.
        if (!folder)
            continue;
        auto metadata = settings_of(*folder, store);
        // Compared with a default record to leave out folders where nothing is set.
        if (!metadata || *metadata == ProfileMetadata {})
            continue;
        result.push_back({ { "path", path }, { "metadata", set_members_of(*metadata) } });
    }
    return result;
}

Result<json> get_source_profile_settings_command(Context& context, Args const& args)
{
    auto metadata = settings_of(
        args.text("profilePath"), read_profile_settings(profile_settings_file(context.folders)));
    if (!metadata)
        return fail(metadata.error());
    return json(*metadata);
}

Result<json> save_source_profile_settings_command(Context& context, Args const& args)
{
    // This text is itself the store's key when saving, while reading derives the key with
    // path_text; the argument must therefore arrive already resolved for both to meet at the same
    // entry.
    auto const& folder = args.text("profilePath");
    auto saved = has_own_metadata_file(folder)
        ? save_profile_metadata(folder, args.metadata("metadata"))
        : save_profile_settings(profile_settings_file(context.folders), folder, args.metadata("metadata"));
    if (!saved)
        return fail(saved.error());
    return json(nullptr);
}

Result<json> save_profile_look_command(Context& context, Args const& args)
{
    // Parsed before the folder is examined, so a malformed look fails with no record changed.
    auto look = read_profile_look(args.object("look"));
    if (!look)
        return fail("Failed to save the profile's look: " + look.error());
    auto const& folder = args.text("profilePath");
    // One edit serves both places. It is applied to the record it is handed and not to a copy the
    // window sent, so members outside the look are kept.
    auto const change = [&](ProfileMetadata& record) { apply_profile_look(record, *look); };
    auto saved = has_own_metadata_file(folder)
        ? update_profile_metadata(folder, change)
        : update_profile_settings(profile_settings_file(context.folders), folder, change);
    if (!saved)
        return fail(saved.error());
    return json(nullptr);
}

} // namespace pellora
