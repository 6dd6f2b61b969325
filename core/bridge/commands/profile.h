// core/bridge/commands/profile.h: the bodies of the profile-folder commands that do more than call one
// function: a profile's look and order settings, kept in the profile's own metadata file when its folder
// has one of ours, else in the application's own store, so a browser's folder is never written; and the
// size of a folder, measured on a worker and stoppable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/profile/profile_metadata.h"
#include "core/record.h"

namespace pellora {

// One entry of list_profile_settings: the path as sent, and the record with its set members only.
struct ProfileSettingsEntry {
    std::string path;
    SetMembers metadata;
};

struct MeasuredSize {
    std::uint64_t bytes = 0;
};
struct SizeCancelled {
    bool cancelled = true;
};

template <> struct RecordOf<ProfileSettingsEntry> {
    static constexpr std::string_view name = "ProfileSettingsEntry";
    static constexpr auto members = std::tuple { member("path", &ProfileSettingsEntry::path),
        member("metadata", &ProfileSettingsEntry::metadata) };
};
template <> struct RecordOf<MeasuredSize> {
    static constexpr std::string_view name = "MeasuredSize";
    static constexpr auto members = std::tuple { member("bytes", &MeasuredSize::bytes) };
};
template <> struct RecordOf<SizeCancelled> {
    static constexpr std::string_view name = "SizeCancelled";
    static constexpr auto members = std::tuple { member("cancelled", &SizeCancelled::cancelled) };
};

} // namespace pellora

namespace pellora::commands {

// `paths`: the settings of each folder that passes the path check, in the order given, each record with
// its set members only. Folders that fail the check, whose metadata file cannot be read or that have
// nothing set are left out: a long list answers with the few profiles that have a look of their own.
[[nodiscard]] std::vector<ProfileSettingsEntry> list_profile_settings(
    Context& context, std::vector<std::string> const& paths);

// The folder's record, the default record when none is kept.
[[nodiscard]] Result<ProfileMetadata> get_source_profile_settings(
    Context& context, std::filesystem::path const& folder);

// Replaces the folder's record where it is kept.
[[nodiscard]] Result<void> save_source_profile_settings(
    Context& context, std::filesystem::path const& folder, ProfileMetadata const& metadata);

// `look` (the look members only, read_profile_look): changes only those members of the folder's record,
// where it is kept, under the record's lock; every other member (a start's counters, launch settings)
// stays as it is at that moment.
[[nodiscard]] Result<void> save_profile_look(
    Context& context, std::filesystem::path const& folder, json const& look);

// {"bytes": n} when the measurement ended, {"cancelled": true} when cancel_profile_size stopped it.
[[nodiscard]] Result<std::variant<MeasuredSize, SizeCancelled>> measure_profile_size(
    Context& context, std::filesystem::path const& folder, std::string const& request_id);

// Stops the measurement of the request (also one that has not begun yet).
void cancel_profile_size(Context& context, std::string const& request_id);

} // namespace pellora::commands
