#include "core/managed/clone_profile.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <sys/stat.h>

#include "core/managed/import_copy.h"
#include "core/managed/library_folder.h"
#include "core/managed/profile_files.h"
#include "core/managed/profile_library.h"
#include "core/managed/profiles_base_dir.h"
#include "core/profile/metadata_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 255;

// What a browser keeps in a folder only while it runs on it: Chrome-style browsers' singleton links and
// Firefox-family lock files. Copied, they would make the clone look running, or refuse to start.
constexpr std::array<std::string_view, 7> kLockNames = { "SingletonLock", "SingletonCookie",
    "SingletonSocket", "lockfile", "lock", ".parentlock", "parent.lock" };

bool leave_out(std::string const& name, unsigned type, int depth)
{
    // A socket cannot be copied and only means something to the process listening on it.
    if (type == S_IFSOCK)
        return true;
    if (depth != 0)
        return false;
    // The profile's own files are written afresh for the copy.
    if (name == kMetadataFileName || name == kProfileNameFileName)
        return true;
    return std::find(kLockNames.begin(), kLockNames.end(), name) != kLockNames.end();
}

// The longest start of `text` of at most `bytes` bytes that does not cut a UTF-8 sequence.
std::string utf8_prefix(std::string const& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    auto end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The source's record for the copy: its look and settings stay; what describes the source's own life
// (dates, counters) and what must stay unique or is bound to the old record (shortcut, signature) goes.
ProfileMetadata metadata_for_copy(
    ProfileMetadata metadata, std::string const& browser, std::string const& created_at)
{
    metadata.browser = browser;
    metadata.created_at = created_at;
    metadata.last_opened.reset();
    metadata.launch_count.reset();
    metadata.total_usage_minutes.reset();
    metadata.last_session_duration.reset();
    metadata.shortcut.reset();
    metadata.metadata_hmac.reset();
    return metadata;
}

} // namespace

std::string clone_name(std::string const& name, std::vector<std::string> const& taken)
{
    auto const is_taken = [&](std::string const& candidate) {
        return std::find(taken.begin(), taken.end(), candidate) != taken.end();
    };
    for (int n = 1;; ++n) {
        auto const suffix = n == 1 ? std::string(" (copy)") : " (copy " + std::to_string(n) + ")";
        auto candidate = utf8_prefix(name, kMaxNameBytes - suffix.size()) + suffix;
        if (!is_taken(candidate))
            return candidate;
    }
}

Result<Profile> clone_profile(std::string const& id, AppFolders const& folders, CloneProgress& progress)
{
    auto const found = find_library_profile(folders, id);
    if (!found)
        return fail(found.error());
    if (!*found)
        return fail("Profile not found: " + id);

    auto profiles = list_profiles(folders);
    if (!profiles)
        return fail(profiles.error());
    std::string name = id;
    for (auto const& profile : *profiles) {
        if (profile.id == id)
            name = profile.name;
    }

    if (!progress.begin(id))
        return fail("A copy of this profile is already being made");
    struct EndClone {
        CloneProgress& progress;
        std::string const& id;
        ~EndClone() { progress.end(id); }
    } const ending { progress, id };

    // A record that cannot be read does not stop the copy: the clone then starts with a fresh one.
    auto const source_text = path_text((*found)->canonical);
    auto const metadata = get_profile_metadata(source_text).value_or(ProfileMetadata {});
    auto const browser = metadata.browser.value_or("chrome");

    CopyOptions options;
    options.skip = leave_out;
    options.copied = [&](std::uint64_t bytes) { progress.set_copied(id, bytes); };
    auto const sized = [&](std::uint64_t total) { progress.set_total(id, total); };
    auto const finish = [&](fs::path const& staged, Profile& profile) -> Result<void> {
        return save_profile_metadata(
            path_text(staged), metadata_for_copy(metadata, browser, profile.created_at));
    };
    auto const choose = [&](std::vector<std::string> const& taken) { return clone_name(name, taken); };
    // The copy stays in the library folder of the original: a Snap's profile is copied within its own folder.
    auto const library = (*found)->joined.parent_path();
    return import_copy(source_text, browser, name, folders, options, sized, finish, CopyFrom::LibraryProfile,
        choose, library == folders.profiles_base ? std::nullopt : std::optional<fs::path>(library));
}

} // namespace pellora
