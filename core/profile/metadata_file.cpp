/*
 * Loads, saves and changes the metadata record kept inside a profile's folder. The functions that
 * take a profile path resolve it with `validate_profile_path` and hand the canonical folder to
 * their `_in` partners, which do the file work without checking the folder themselves. A missing
 * file reads as a default record. Only the update path holds the folder lock across reading and
 * writing, so it is the one for changes that depend on the stored values.
 */
#include "core/profile/metadata_file.h"

#include "core/files/file_lock.h"
#include "core/files/whole_file.h"
#include "core/profile/metadata_text.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

Result<fs::path> validate_profile_path(fs::path const& path)
{
    std::error_code ec;
    // The status follows links, so a link to a folder is accepted; the canonical path returned
    // below names the real folder.
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Profile path does not exist: " + path_text(path));
    if (!fs::is_directory(status))
        return fail("Profile path is not a directory: " + path_text(path));
    auto canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Failed to resolve profile path: " + error_text(ec));
    return canonical;
}

Result<ProfileMetadata> get_profile_metadata(fs::path const& path)
{
    auto dir = validate_profile_path(path);
    if (!dir)
        return fail(dir.error());
    return read_profile_metadata_in(*dir);
}

Result<ProfileMetadata> read_profile_metadata_in(fs::path const& folder)
{
    auto const file = folder / kMetadataFileName;
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return ProfileMetadata {};
    // The profile's own file: a link at its name, a FIFO or a device is not read.
    auto text = read_small_file(file, Links::Refuse);
    if (!text)
        return fail("Failed to read metadata: " + text.error());
    // Checked ahead of the parser so that wrong bytes get a message of their own.
    if (!is_valid_utf8(*text))
        return fail("Failed to read metadata: the file is not valid UTF-8 text");
    auto metadata = parse_metadata_text(*text);
    if (!metadata)
        return fail("Failed to parse metadata: " + metadata.error());
    return metadata;
}

Result<void> save_profile_metadata(fs::path const& path, ProfileMetadata const& metadata)
{
    auto dir = validate_profile_path(path);
    if (!dir)
        return fail(dir.error());
    return write_profile_metadata_in(*dir, metadata);
}

Result<void> write_profile_metadata_in(fs::path const& folder, ProfileMetadata const& metadata)
{
    // The text is made before the file is touched, so a record that cannot be serialized leaves
    // the stored one as it was.
    auto text = metadata_pretty_text(metadata);
    if (!text)
        return fail("Failed to serialize metadata: " + text.error());
    // The record may carry a proxy password: only the owner may read the file.
    auto written = write_file_atomically(folder / kMetadataFileName, *text, FileAccess::OwnerOnly);
    if (!written)
        return fail("Failed to write metadata: " + written.error());
    return {};
}

Result<void> update_profile_metadata(
    fs::path const& path, std::function<void(ProfileMetadata&)> const& change)
{
    auto dir = validate_profile_path(path);
    if (!dir)
        return fail(dir.error());
    return update_profile_metadata_in(*dir, change);
}

Result<void> update_profile_metadata_in(
    fs::path const& folder, std::function<void(ProfileMetadata&)> const& change)
{
    // The folder is locked, not the file: the file is replaced by a rename at every save.
    auto lock = FileLock::wait_for(folder);
    if (!lock)
        return fail("Failed to lock the profile's record: " + lock.error());
    auto record = read_profile_metadata_in(folder);
    // Stopping here keeps a damaged record from being replaced by defaults plus the change.
    if (!record)
        return fail(record.error());
    // `change` edits the record in place while the lock is held; an empty function would throw
    // std::bad_function_call.
    change(*record);
    return write_profile_metadata_in(folder, *record);
}

} // namespace pellora
