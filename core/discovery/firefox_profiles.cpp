/*
 * Turns the "profiles.ini" of Firefox-family data folders into lists of profiles. The text is
 * split into entries, the entries become folders, and entries that stand for a profile group are
 * replaced by the members read from the group's SQLite store. Detection then keeps the folders
 * that exist and gives them labels, a family and a build. Failures shrink the result instead of
 * reaching the caller: an unreadable file gives an empty list, and an unreadable store is logged
 * and its entry kept.
 */
#include "core/discovery/firefox_profiles.h"

#include "core/discovery/profile_group_store.h"
#include "core/files/whole_file.h"
#include "core/log.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<ProfilesIniEntry> parse_profiles_ini(std::string_view text)
{
    std::vector<ProfilesIniEntry> entries;
    ProfilesIniEntry current;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        // The last line may lack a line break; adding 1 to npos would give 0 and read the same
        // text again without end.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = trim(line);
        if (line.starts_with("[Profile")) {
            // A header closes the entry before it, so the first header pushes whatever was open
            // above it. "[General]", "[Profile0]", "Path=a" gives two entries: an empty one, then
            // the one with path "a".
            entries.push_back(std::move(current));
            current = {};
        } else if (line.starts_with("Name=")) {
            current.name = std::string(line.substr(5));
        } else if (line.starts_with("Path=")) {
            current.path = std::string(line.substr(5));
        } else if (line.starts_with("IsRelative=")) {
            // Only the exact text "1" means relative; "0", an empty value or " 1" gives false.
            current.is_relative = line.substr(11) == "1";
        } else if (line.starts_with("StoreID=")) {
            current.store_id = std::string(line.substr(8));
        }
        // Every other line, other section headers included, leaves the open entry as it is.
    }
    // No header follows the last entry, so it is pushed here. The result therefore holds at least
    // one entry, even for an empty text.
    entries.push_back(std::move(current));
    return entries;
}

std::vector<ProfilesIniFolder> read_profiles_ini(fs::path const& folder)
{
    std::vector<ProfilesIniFolder> folders;
    auto text = read_text_file(folder / "profiles.ini");
    if (!text)
        return folders;
    for (auto const& entry : parse_profiles_ini(*text)) {
        // This also drops the empty entry that stands before the first profile section of a usual
        // file.
        if (!entry.path)
            continue;
        // Without an IsRelative line the path counts as relative, though joining an absolute path
        // to the folder still gives that absolute path.
        auto full = entry.is_relative.value_or(true) ? folder / *entry.path : fs::path(*entry.path);
        folders.push_back({ entry.name.value_or(""), std::move(full), entry.store_id });
    }
    return folders;
}

std::vector<ProfilesIniFolder> firefox_profiles_in(fs::path const& folder)
{
    std::vector<ProfilesIniFolder> profiles;
    auto add = [&](ProfilesIniFolder profile) { profiles.push_back(std::move(profile)); };
    for (auto& entry : read_profiles_ini(folder)) {
        // An empty StoreID is treated like none: the entry is a plain profile and keeps its own
        // Name.
        if (!entry.store_id || entry.store_id->empty()) {
            add(std::move(entry));
            continue;
        }
        std::vector<ProfileGroupMember> members;
        auto const store = profile_group_store_path(folder, *entry.store_id);
        // An id that cannot serve as a file name gives no store path. The members then stay empty,
        // and the entry is added by the check after the loop, as it is when reading fails.
        if (store) {
            auto read = read_profile_group_store(*store);
            if (read)
                members = std::move(*read);
            else
                log::get("native_browser")
                    ->warn("[native-browser] Failed to read the profile group store {}: {}",
                        path_text(*store), read.error());
        }
        bool listed = false;
        // member_folder normalises its result too, so "Profiles/./a" in the file and "Profiles/a"
        // in the store compare equal.
        auto const own = entry.folder.lexically_normal();
        for (auto const& member : members) {
            auto const member_path = member_folder(folder, member);
            listed = listed || member_path == own;
            add({ member.name, member_path, entry.store_id });
        }
        if (!listed)
            add({ path_text(own.filename()), own, entry.store_id });
    }
    return profiles;
}

std::string firefox_label(NativeBrowser family)
{
    // display_name would give the longer "Firefox Developer Edition".
    return family == NativeBrowser::FirefoxDev ? std::string("Firefox Dev")
                                               : std::string(display_name(family));
}

std::vector<DetectedProfile> detect_firefox_from_dir(std::optional<fs::path> const& folder,
    NativeBrowser family, std::string const& label, platform::BrowserBuild build)
{
    std::vector<DetectedProfile> profiles;
    if (!folder)
        return profiles;
    std::error_code ec;
    (void)fs::status(*folder, ec);
    if (ec)
        return profiles;
    for (auto const& [name, full, store_id] : firefox_profiles_in(*folder)) {
        // The error code is overwritten by each call, so a folder that cannot be examined drops
        // only its own profile.
        if (!fs::is_directory(full, ec))
            continue;
        // The developer edition makes this profile for itself in Firefox's folder; release Firefox must
        // not open it.
        bool const developer_edition = family == NativeBrowser::Firefox && name == "dev-edition-default";
        auto const own_family = developer_edition ? NativeBrowser::FirefoxDev : family;
        auto const own_label = developer_edition ? firefox_label(NativeBrowser::FirefoxDev) : label;
        auto const path = path_text(full);
        // With the label "Firefox", the name "work" and the path "/p" this gives "Firefox - work",
        // "Firefox profile at /p" and "Firefox (Default)". The members not listed keep their
        // defaults.
        DetectedProfile profile { own_family,
            name.empty() ? own_label + " Profile" : own_label + " - " + name, path,
            own_label + " profile at " + path, own_label + " (Default)" };
        profile.build = build;
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

std::vector<DetectedProfile> detect_firefox_from_dirs(
    std::vector<fs::path> const& folders, NativeBrowser family, std::string const& label)
{
    std::vector<DetectedProfile> profiles;
    for (auto const& folder : folders) {
        auto more = detect_firefox_from_dir(folder, family, label);
        profiles.insert(
            profiles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return profiles;
}

std::vector<ProfilesIniFolder> firefox_family_named_profiles(platform::FirefoxFamilyDirs const& dirs)
{
    std::vector<ProfilesIniFolder> named;
    for (auto const& dir : dirs) {
        // Groups are not expanded here: a group's entry stays under the group's Name, with the
        // folder its Path gives.
        for (auto& profile : read_profiles_ini(dir.folder)) {
            if (!profile.name.empty())
                named.push_back(std::move(profile));
        }
    }
    return named;
}

std::vector<DetectedProfile> detect_firefox_family_profiles(platform::FirefoxFamilyDirs const& dirs)
{
    std::vector<DetectedProfile> profiles;
    for (auto const& dir : dirs) {
        // A key that names no family skips the folder without a message.
        auto const family = native_browser_from_json_value(dir.family);
        if (!family)
            continue;
        auto more = detect_firefox_from_dir(dir.folder, *family, firefox_label(*family), dir.build);
        profiles.insert(
            profiles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return profiles;
}

} // namespace pellora
