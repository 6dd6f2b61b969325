/*
 * Keeps settings records, one per key, in a single JSON file that is read whole and written whole.
 * A read gives a state plus the entries that could be parsed; plain readers take just the entries,
 * while a change also uses the state and the damage mark to decide whether it may write. A change
 * runs under a lock on the folder: read, keep a copy if damaged, alter one record, serialise,
 * check the size, replace. A failed step returns before the next one starts.
 */
#include "core/discovery/profile_settings_store.h"

#include <nlohmann/json.hpp>

#include "core/damaged_copy.h"
#include "core/files/file_lock.h"
#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "core/log.h"
#include "core/managed/profiles_base_dir.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

using json = nlohmann::ordered_json;

namespace {

auto logger() { return log::get("pellora_lib::profile_settings"); }

// Unreadable means the bytes could not be had; a file that was read but does not parse is Read
// with the damaged mark set. An update stops at the first and goes on after the second.
enum class FileState { Missing, Read, Unreadable };

struct FileContent {
    FileState state = FileState::Missing;
    ProfileSettingsText parsed;
};

FileContent read_settings_file(fs::path const& file)
{
    std::error_code ec;
    // This looks at the link itself, so a link whose target is gone does not pass for a missing
    // file; it goes on to the read, which is told to refuse links.
    auto const status = fs::symlink_status(file, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return {};
    auto bytes = read_small_file(file, Links::Refuse);
    if (!bytes) {
        logger()->warn("[PROFILE_SETTINGS] cannot read {}: {}", path_text(file), bytes.error());
        return { FileState::Unreadable, { {}, true } };
    }
    auto parsed = is_valid_utf8(*bytes) ? parse_profile_settings(*bytes) : ProfileSettingsText { {}, true };
    if (parsed.damaged)
        logger()->warn(
            "[PROFILE_SETTINGS] {} holds settings that cannot be read; they are left out", path_text(file));
    return { FileState::Read, std::move(parsed) };
}

} // namespace

ProfileSettingsText parse_profile_settings(std::string_view text)
{
    // A second "profiles" member would silently replace the first one's entries.
    int profiles_keys = 0;
    auto const count_keys = [&](std::size_t depth, std::string const& name) -> std::optional<std::string> {
        if (depth == 1 && name == "profiles")
            ++profiles_keys;
        return std::nullopt;
    };
    auto const document = parse_json(text, count_keys);
    // The count is tested before at(), which throws when the key is absent.
    if (!document || !document->is_object() || profiles_keys != 1 || !document->at("profiles").is_object())
        return { {}, true };
    ProfileSettingsText result;
    for (auto const& [key, value] : document->at("profiles").items()) {
        auto metadata = read_profile_metadata(value);
        if (!metadata || key.empty()) {
            result.damaged = true;
            continue;
        }
        result.entries.emplace(key, std::move(*metadata));
    }
    return result;
}

json set_members_of(ProfileMetadata const& metadata) { return json(SetMembers { metadata }); }

Result<std::string> profile_settings_text(ProfileSettings const& entries)
{
    json profiles = json::object();
    for (auto const& [key, metadata] : entries)
        profiles[key] = set_members_of(metadata);
    json document = json::object();
    document["profiles"] = std::move(profiles);
    try {
        // With strict, dump throws on bytes that are not UTF-8 instead of replacing them; the
        // catch turns that into a failed result.
        return document.dump(2, ' ', false, json::error_handler_t::strict);
    } catch (json::exception const& error) {
        return fail(json_error_text(error));
    }
}

fs::path profile_settings_file(AppFolders const& folders)
{
    auto const& folder = folders.data;
    std::error_code ec;
    if (!fs::exists(folder, ec))
        fs::create_directories(folder, ec);
    return folder / "profile_settings.json";
}

ProfileSettings read_profile_settings(fs::path const& file)
{
    return read_settings_file(file).parsed.entries;
}

Result<> update_profile_settings(
    fs::path const& file, std::string const& key, std::function<void(ProfileMetadata&)> const& change)
{
    auto const failed
        = [](std::string const& error) { return fail("Failed to save profile settings: " + error); };
    // The folder is locked, not the file: the file is replaced by a rename at every save.
    auto lock = FileLock::wait_for(file.parent_path());
    if (!lock)
        return failed(lock.error());
    auto content = read_settings_file(file);
    // There are no bytes to copy and no entries to carry over, so a write now would wipe records
    // that may still be in the file.
    if (content.state == FileState::Unreadable)
        return failed("the settings file " + path_text(file) + " cannot be read");
    // Entries that did not parse are absent from the new text, so the copy has to exist before the
    // write.
    if (content.parsed.damaged) {
        auto copy = keep_damaged_copy(file);
        if (!copy)
            return failed(copy.error());
        logger()->warn("[PROFILE_SETTINGS] kept a copy of the damaged settings file as {}", path_text(*copy));
    }
    auto entries = std::move(content.parsed.entries);
    auto found = entries.find(key);
    auto metadata = found == entries.end() ? ProfileMetadata {} : found->second;
    change(metadata);
    // A default record is not stored: clearing its last set member removes the key, and erase does
    // nothing when the key was not there.
    if (metadata == ProfileMetadata {})
        entries.erase(key);
    else
        entries.insert_or_assign(key, std::move(metadata));
    auto text = profile_settings_text(entries);
    if (!text)
        return failed(text.error());
    if (text->size() > kProfileSettingsCap)
        return failed("the settings of all profiles together would be larger than 1 MiB");
    // Notes or a proxy's credentials may be in there: only the owner may read the file.
    auto written = write_file_atomically(file, *text, FileAccess::OwnerOnly);
    if (!written)
        return failed(written.error());
    return {};
}

Result<> save_profile_settings(fs::path const& file, std::string const& key, ProfileMetadata const& metadata)
{
    // Overwrites the whole record read under the lock, so members not set in the given metadata
    // are lost; update_profile_settings lets a caller keep them.
    return update_profile_settings(file, key, [&](ProfileMetadata& record) { record = metadata; });
}

} // namespace pellora
