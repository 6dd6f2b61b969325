/*
 * Reads and saves the settings of profile folders and measures folder sizes. Settings live in one
 * of two places, and has_own_metadata_file picks the place afresh on each call; reading, replacing
 * and changing the look all go by that same test, so a record is looked for where it was saved. A
 * size measurement is registered under its request id, which is how a separate cancel call reaches
 * it while it runs.
 */
#include "core/bridge/commands/profile.h"

#include "core/discovery/profile_settings_store.h"
#include "core/files/folder_size.h"
#include "core/profile/metadata_file.h"
#include "core/profile/profile_look.h"
#include "core/text.h"
#include "core/validate_path.h"

namespace pellora::commands {

namespace fs = std::filesystem;

namespace {

// A folder whose metadata file is ours (a profile Pellora made, wherever it lies) keeps its settings
// there; any other folder belongs to a browser and its settings live in the application's store.
bool has_own_metadata_file(fs::path const& folder)
{
    // The link itself is examined, not its target, so a dangling link still counts as a metadata
    // file. Any error other than absence sets ec and also gives false, which sends the caller to
    // the application's store.
    std::error_code ec;
    return fs::symlink_status(folder / kMetadataFileName, ec).type() != fs::file_type::not_found && !ec;
}

// The record of a checked, resolved folder.
Result<ProfileMetadata> settings_of(fs::path const& folder, ProfileSettings const& store)
{
    if (has_own_metadata_file(folder))
        return read_profile_metadata_in(folder);
    auto found = store.find(path_text(folder));
    // A folder without an entry is no failure: it gets the default record.
    return found == store.end() ? ProfileMetadata {} : found->second;
}

} // namespace

std::vector<ProfileSettingsEntry> list_profile_settings(
    Context& context, std::vector<std::string> const& paths)
{
    // Read once before the loop, so a long list does not read the store again for each path.
    auto const store = read_profile_settings(profile_settings_file(context.folders));
    std::vector<ProfileSettingsEntry> found;
    for (auto const& path : paths) {
        auto folder = validate_path(path, context.folders, context.volume_roots);
        if (!folder)
            continue;
        auto metadata = settings_of(*folder, store);
        // A record equal to the default has nothing set and is skipped, just like one that cannot
        // be read.
        if (!metadata || *metadata == ProfileMetadata {})
            continue;
        // The path goes back as sent, not resolved, so the caller can match the entry to its own
        // list.
        found.push_back({ path, { std::move(*metadata) } });
    }
    return found;
}

Result<ProfileMetadata> get_source_profile_settings(Context& context, fs::path const& folder)
{
    // The folder is not checked here; it must arrive resolved, because its path text is the key
    // into the store.
    return settings_of(folder, read_profile_settings(profile_settings_file(context.folders)));
}

Result<void> save_source_profile_settings(
    Context& context, fs::path const& folder, ProfileMetadata const& metadata)
{
    if (has_own_metadata_file(folder))
        return write_profile_metadata_in(folder, metadata);
    return save_profile_settings(profile_settings_file(context.folders), path_text(folder), metadata);
}

Result<void> save_profile_look(Context& context, fs::path const& folder, json const& look)
{
    // The look is read whole before any record is touched, so a bad one changes nothing.
    auto read = read_profile_look(look);
    if (!read)
        return fail("Failed to save the profile's look: " + read.error());
    auto const change = [&](ProfileMetadata& record) { apply_profile_look(record, *read); };
    if (has_own_metadata_file(folder))
        return update_profile_metadata_in(folder, change);
    return update_profile_settings(profile_settings_file(context.folders), path_text(folder), change);
}

Result<std::variant<MeasuredSize, SizeCancelled>> measure_profile_size(
    Context& context, fs::path const& folder, std::string const& request_id)
{
    auto const stop = context.state.size_requests.begin(request_id);
    auto size = measure_folder_size(folder, *stop);
    // Ended before the result is looked at, so a failed or stopped measurement is unregistered
    // too.
    context.state.size_requests.end(request_id);
    if (!size)
        return fail(size.error());
    // Two layers: the outer one holds a failure, the inner one is empty when stopped. A measured
    // size of 0 is still a value and answers with bytes 0.
    if (!*size)
        return SizeCancelled {};
    return MeasuredSize { **size };
}

void cancel_profile_size(Context& context, std::string const& request_id)
{
    context.state.size_requests.cancel(request_id);
}

} // namespace pellora::commands
