/*
 * Keeps the profile actions of one desktop entry, the user's copy in the applications folder,
 * equal to the list of pinned profiles. sync_jump_list first reads that copy; with nothing pinned,
 * a copy bearing the mark key is removed whole. Otherwise the pins become ids and action groups,
 * and edit_user_file gets a callback that works out the new text from the content passed to it.
 * That callback starts from the existing text or from an installed entry, and with_profile_actions
 * swaps the actions in.
 */
#include "core/desktop/jump_list.h"

#include <set>

#include "core/desktop/desktop_entry_text.h"
#include "core/desktop/profile_desktop_id.h"
#include "core/files/user_file.h"
#include "core/files/whole_file.h"
#include "core/text.h"
#include "platform/application_entries.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr char kMainGroup[] = "Desktop Entry";
constexpr char kMarkKey[] = "X-Pellora-Jump-List";
constexpr std::string_view kActionPrefix = "pellora-profile-";
// This is kActionPrefix with "Desktop Action " before it: the ids in the Actions key and the group
// names have to agree, so the two constants change together.
constexpr std::string_view kActionGroupPrefix = "Desktop Action pellora-profile-";

bool made_by_pellora(std::string_view entry) { return entry_value(entry, kMainGroup, kMarkKey) == "true"; }

// The installed entry to copy: the first system folder's that can be read, else one of our own.
std::string installed_entry(platform::LinkDesktop const& desktop, std::string const& word)
{
    for (auto const& folder : desktop.system_applications) {
        // An entry without Exec in its main group is passed over like one that cannot be read, and
        // the search goes on with the next folder.
        if (auto text = read_text_file(folder / kOwnEntryName);
            text && entry_value(*text, kMainGroup, "Exec"))
            return *text;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pellora\n"
           "GenericName=Browser profile manager\n"
           "Comment=Pellora - Lightweight browser profile manager\n"
           "Exec="
        + word
        + "\n"
          "Icon=pellora\n"
          "Terminal=false\n"
          "Categories=Utility;\n"
          "Keywords=browser;profile;chrome;firefox;port;\n"
          "StartupWMClass=pellora\n";
}

// The entry with exactly these actions of Pellora's own after whatever others it has.
std::string with_profile_actions(
    std::string const& entry, std::vector<std::string> const& ids, std::vector<EntryGroup> const& groups)
{
    std::string actions;
    // With "new-window;pellora-profile-a;" and the single id "b", the first piece is kept, the
    // second dropped by its prefix, and the result is "new-window;pellora-profile-b;".
    for (auto const& piece : entry_list(entry_value(entry, kMainGroup, "Actions").value_or(""))) {
        if (!piece.starts_with(kActionPrefix))
            actions += piece + ";";
    }
    for (auto const& id : ids)
        actions += std::string(kActionPrefix) + id + ";";
    // With no action left the key itself is removed, not written empty.
    auto text = with_entry_value(entry, kMainGroup, "Actions",
        actions.empty() ? std::nullopt : std::optional<std::string_view>(actions));
    return with_groups_replaced(text, kActionGroupPrefix, groups);
}

} // namespace

Result<bool> sync_jump_list(
    platform::LinkDesktop const& desktop, fs::path const& base, std::vector<ListedProfile> const& pinned)
{
    if (desktop.applications.empty())
        return fail("The desktop's folders are not known");
    auto const file = desktop.applications / kOwnEntryName;
    auto current = read_user_file(file);
    if (!current)
        return fail("Cannot read " + path_text(file) + ": " + current.error());
    if (pinned.empty()) {
        if (!*current)
            return false;
        // The removal is given the text the mark was seen in. When it answers false, or the copy
        // is unmarked, control goes on to the edit below, where empty ids and groups take out just
        // the actions.
        if (made_by_pellora(**current)) {
            auto removed = remove_user_file_if(file, **current);
            if (!removed)
                return fail("Cannot remove " + path_text(file) + ": " + removed.error());
            if (*removed)
                return true;
        }
    }

    std::string word;
    // Only Exec lines need the word, so without pins a program path that cannot be written does
    // not stop the clean-up.
    if (!pinned.empty()) {
        auto exec = platform::program_exec_word(desktop);
        if (!exec)
            return fail(exec.error() == make_error_code(platform::LinkHandlerError::UnfitProgramPath)
                    ? "Pellora's path cannot be written into a desktop entry"
                    : error_text(exec.error()));
        word = *exec;
    }
    std::vector<std::string> ids;
    std::vector<EntryGroup> groups;
    std::set<std::string> seen;
    for (auto const& [path, name] : pinned) {
        // Two pins that resolve to one folder share an id; the first gives the action its name and
        // place, since a second group of the same name must not be written.
        auto id = profile_desktop_id(path, base);
        if (!seen.insert(id).second)
            continue;
        groups.push_back({ std::string(kActionGroupPrefix) + id,
            { "Name=" + entry_string(name), "Exec=" + word + " open " + id } });
        ids.push_back(std::move(id));
    }
    auto const change = [&](std::optional<std::string> const& now) -> Result<std::optional<std::string>> {
        if (!now && ids.empty())
            return std::optional<std::string>();
        // Only a fresh copy gets the mark. An existing file without it stays unmarked, and so is
        // never removed whole later. The word is set here, as ids is not empty when there is no
        // file.
        auto const from
            = now ? *now : with_entry_value(installed_entry(desktop, word), kMainGroup, kMarkKey, "true");
        auto changed = with_profile_actions(from, ids, groups);
        // None stands for nothing to write, so a sync that finds the actions in step leaves the
        // file alone.
        if (now && changed == *now)
            return std::optional<std::string>();
        return std::optional<std::string>(std::move(changed));
    };
    auto written = edit_user_file(file, change);
    if (!written)
        return fail("Cannot write " + path_text(file) + ": " + written.error());
    return *written;
}

} // namespace pellora
