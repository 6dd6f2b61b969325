#include "core/discovery/browser_lists.h"

#include <cerrno>

#include "core/discovery/browser_list_file.h"
#include "core/discovery/firefox_profiles.h"
#include "core/discovery/guess_from_path.h"
#include "core/discovery/profile_group_store.h"
#include "core/discovery/profiles_ini_edit.h"
#include "core/files/path_checks.h"
#include "core/files/path_within.h"
#include "core/files/whole_file.h"
#include "core/profile/local_state.h"
#include "core/profile/local_state_edit.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool same_folder(fs::path const& a, fs::path const& b)
{
    if (a.lexically_normal() == b.lexically_normal())
        return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// The file's bytes; none when it does not exist.
Result<std::optional<std::string>> read_list_file(fs::path const& file)
{
    auto text = read_small_file(file);
    if (text)
        return std::optional<std::string>(std::move(*text));
    if (!path_exists(file) && !fs::is_symlink(file))
        return std::optional<std::string> {};
    return fail("Cannot read " + path_text(file) + ": " + text.error());
}

NativeBrowser chrome_family_of(fs::path const& data_folder, AppFolders const& folders)
{
    for (auto const& dir : folders.chrome_data) {
        auto const family = native_browser_from_json_value(dir.family);
        if (family && same_folder(dir.folder, data_folder))
            return *family;
    }
    auto const guess = guess_from_path(path_text(data_folder));
    return is_chrome_style(guess) ? guess : NativeBrowser::Unknown;
}

Result<std::optional<BrowserListEdit>> chrome_edit(fs::path const& profile, AppFolders const& folders)
{
    auto const data_folder = profile.parent_path();
    auto const file = data_folder / "Local State";
    auto text = read_list_file(file);
    if (!text)
        return fail(text.error());
    if (!*text)
        return std::optional<BrowserListEdit> {};
    auto const name = path_text(profile.filename());
    auto edited = local_state_without(**text, name);
    if (!edited)
        return fail("Cannot change " + path_text(file) + ": " + edited.error());
    if (!*edited)
        return std::optional<BrowserListEdit> {};
    BrowserListEdit edit { chrome_family_of(data_folder, folders), data_folder, { data_folder }, {}, {} };
    if (auto const state = read_local_state(data_folder)) {
        for (auto const& [folder, shown] : state->names)
            edit.folders_in_use_check.push_back(data_folder / folder);
    }
    edit.folders_in_use_check.push_back(profile);
    edit.files.push_back({ file, std::move(**text), std::move(**edited) });
    return std::optional(std::move(edit));
}

struct FirefoxDataFolder {
    fs::path folder;
    NativeBrowser family;
};

std::vector<FirefoxDataFolder> firefox_data_folders(fs::path const& profile, AppFolders const& folders)
{
    std::vector<FirefoxDataFolder> found;
    auto add = [&](fs::path const& folder, NativeBrowser family) {
        for (auto const& known : found) {
            if (same_folder(known.folder, folder))
                return;
        }
        if (path_exists(folder / "profiles.ini"))
            found.push_back({ folder, family });
    };
    for (auto const& dir : folders.firefox_family) {
        auto const family = native_browser_from_json_value(dir.family);
        add(dir.folder, family ? *family : NativeBrowser::Firefox);
    }
    for (auto const& folder : { profile.parent_path(), profile.parent_path().parent_path() }) {
        auto const guess = guess_from_path(path_text(folder));
        if (!folder.empty())
            add(folder, is_firefox_family(guess) ? guess : NativeBrowser::Firefox);
    }
    return found;
}

Result<std::optional<BrowserListEdit>> firefox_edit_in(FirefoxDataFolder const& data, fs::path const& profile)
{
    auto const ini_file = data.folder / "profiles.ini";
    auto ini = read_list_file(ini_file);
    if (!ini)
        return fail(ini.error());
    if (!*ini)
        return std::optional<BrowserListEdit> {};

    BrowserListEdit edit { data.family, data.folder, {}, {}, {} };
    // A group member: its row goes, and a group entry that followed it follows another member.
    std::optional<fs::path> replacement;
    for (auto const& entry : parse_profiles_ini(**ini)) {
        if (!entry.store_id)
            continue;
        auto const store = profile_group_store_path(data.folder, *entry.store_id);
        if (!store || !path_exists(*store))
            continue;
        auto members = read_profile_group_store(*store);
        if (!members)
            return fail("Cannot read " + path_text(*store) + ": " + members.error());
        std::optional<fs::path> other;
        for (auto const& member : *members) {
            auto const folder = member_folder(data.folder, member);
            if (same_folder(folder, profile))
                edit.rows.push_back({ *store, member.id });
            else if (!other)
                other = folder;
        }
        if (!edit.rows.empty() && edit.rows.back().store == *store) {
            replacement = other;
            break;
        }
    }
    if (auto changed = profiles_ini_without(**ini, data.folder, profile, replacement))
        edit.files.push_back({ ini_file, std::move(**ini), std::move(*changed) });
    auto const installs_file = data.folder / "installs.ini";
    auto installs = read_list_file(installs_file);
    if (!installs)
        return fail(installs.error());
    if (*installs) {
        if (auto changed
            = profiles_ini_without(**installs, data.folder, profile, replacement, IniFile::Installs))
            edit.files.push_back({ installs_file, std::move(**installs), std::move(*changed) });
    }
    if (edit.files.empty() && edit.rows.empty())
        return std::optional<BrowserListEdit> {};
    for (auto const& listed : firefox_profiles_in(data.folder))
        edit.folders_in_use_check.push_back(listed.folder);
    for (auto const& listed : read_profiles_ini(data.folder))
        edit.folders_in_use_check.push_back(listed.folder);
    edit.folders_in_use_check.push_back(profile);
    return std::optional(std::move(edit));
}

} // namespace

Result<std::optional<BrowserListEdit>> plan_browser_list_edit(
    fs::path const& profile, AppFolders const& folders)
{
    auto const parent = profile.parent_path();
    if (profile.has_filename() && !parent.empty() && path_exists(parent / "Local State")
        && !path_exists(profile / "Local State"))
        return chrome_edit(profile, folders);
    for (auto const& data : firefox_data_folders(profile, folders)) {
        auto edit = firefox_edit_in(data, profile);
        if (!edit || *edit)
            return edit;
    }
    return std::optional<BrowserListEdit> {};
}

Result<void> apply_browser_list_edit(BrowserListEdit const& edit)
{
    for (auto const& row : edit.rows) {
        if (auto removed = remove_profile_group_member(row.store, row.id); !removed)
            return fail(path_text(row.store) + ": " + removed.error());
    }
    for (auto const& change : edit.files) {
        if (auto replaced = replace_browser_file(change.file, change.original, change.replacement); !replaced)
            return replaced;
    }
    return {};
}

} // namespace pellora
