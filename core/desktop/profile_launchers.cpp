/*
 * Manages the desktop entries and icons that start single profiles. The entry files are the
 * record: found_launchers reads the applications folder anew on each call, and launcher_of gets
 * id, path and name back from file name and content. Adding writes the icons and then the entry;
 * syncing rewrites entries whose text differs from what profile_launcher_entry would give now and
 * drops those whose profile is gone. After removals platform::remove_unused_launcher is called,
 * once the entries are unlinked.
 */
#include "core/desktop/profile_launchers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "core/desktop/desktop_entry_text.h"
#include "core/desktop/profile_desktop_id.h"
#include "core/desktop/profile_icons.h"
#include "core/files/folder_walk.h"
#include "core/files/whole_file.h"
#include "core/log.h"
#include "core/text.h"
#include "platform/application_entries.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// Has to equal what profile_window_class puts before the id: entry_file builds names with that
// function, and launcher_of cuts this prefix off again.
constexpr std::string_view kEntryPrefix = "pellora-profile-";
constexpr std::string_view kEntrySuffix = ".desktop";
constexpr char kMainGroup[] = "Desktop Entry";
// Holds the profile's folder. An entry without it, or with an empty one, is not taken for a
// launcher, whatever its file name.
constexpr char kFolderKey[] = "X-Pellora-Profile";

auto logger() { return log::get("pellora_lib::desktop"); }

fs::path entry_file(platform::LinkDesktop const& desktop, std::string_view id)
{
    return desktop.applications / (profile_window_class(id) + std::string(kEntrySuffix));
}

// Whether the folder is gone for good: it does not exist (an unreadable or unmounted parent does not count).
bool is_gone(std::string const& path)
{
    struct stat info { };
    // Something other than a folder at that path counts as gone as well.
    if (::stat(path.c_str(), &info) == 0)
        return !S_ISDIR(info.st_mode);
    return errno == ENOENT || errno == ENOTDIR;
}

std::string entry_error(std::error_code const& error)
{
    if (error == make_error_code(platform::LinkHandlerError::UnfitProgramPath))
        return "Pellora's path cannot be written into a desktop entry";
    if (error == make_error_code(platform::LinkHandlerError::UnknownDesktop))
        return "The desktop's folders are not known";
    return error_text(error);
}

// The launcher of the entry `file_name` with its content, when it is one Pellora wrote.
std::optional<ProfileLauncher> launcher_of(std::string_view file_name, std::string const& content)
{
    if (!file_name.starts_with(kEntryPrefix) || !file_name.ends_with(kEntrySuffix))
        return std::nullopt;
    // "pellora-profile-abc.desktop" has 27 characters; less 16 and 8 that leaves the 3 of "abc".
    // Prefix and suffix cannot overlap, as the prefix has no dot, so the length never wraps; a
    // name with nothing between them gives an empty id, refused below.
    auto id
        = file_name.substr(kEntryPrefix.size(), file_name.size() - kEntryPrefix.size() - kEntrySuffix.size());
    if (!is_desktop_id(id))
        return std::nullopt;
    auto folder = entry_value(content, kMainGroup, kFolderKey);
    if (!folder || folder->empty())
        return std::nullopt;
    return ProfileLauncher { std::string(id), std::move(*folder),
        entry_value(content, kMainGroup, "Name").value_or("") };
}

// A launcher with the exact text of its file, which sync_profile_launchers compares with the text
// it wants.
struct FoundLauncher {
    ProfileLauncher launcher;
    std::string content;
};

// A folder that is unset, cannot be opened or cannot be listed gives an empty result, not an
// error, and a file that cannot be read is left out. Sorting by id makes the order independent of
// how the folder is listed.
std::vector<FoundLauncher> found_launchers(platform::LinkDesktop const& desktop)
{
    std::vector<FoundLauncher> found;
    if (desktop.applications.empty())
        return found;
    platform::UniqueFd folder(::open(desktop.applications.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return found;
    auto entries = list_folder(folder.get());
    if (!entries)
        return found;
    for (auto const& entry : *entries) {
        if (entry.type != S_IFREG || !entry.name.starts_with(kEntryPrefix))
            continue;
        // The type comes from the listing, and the file may have been replaced since, so the read
        // refuses links itself.
        auto content = read_small_file(desktop.applications / entry.name, Links::Refuse);
        if (!content)
            continue;
        if (auto launcher = launcher_of(entry.name, *content))
            found.push_back({ std::move(*launcher), std::move(*content) });
    }
    std::sort(found.begin(), found.end(),
        [](FoundLauncher const& a, FoundLauncher const& b) { return a.launcher.id < b.launcher.id; });
    return found;
}

Result<void> write_entry(platform::LinkDesktop const& desktop, ProfileLauncher const& launcher)
{
    // Asked for first, so that a failure here leaves no folder or file behind.
    auto word = platform::program_exec_word(desktop);
    if (!word)
        return fail(entry_error(word.error()));
    auto const file = entry_file(desktop, launcher.id);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return fail("Failed to write the launcher: " + error_text(ec));
    auto const text = profile_launcher_entry(*word, launcher.id, launcher.name, launcher.path);
    if (auto written = write_file_atomically(file, text); !written)
        return fail("Failed to write the launcher: " + written.error());
    return {};
}

// Failures are ignored, as the callers are clean-up passes that go on with the next launcher. They
// call platform::remove_unused_launcher themselves, once after their loop.
void remove_entry_and_icons(platform::LinkDesktop const& desktop, std::string const& id)
{
    (void)::unlink(entry_file(desktop, id).c_str());
    remove_profile_icons(desktop.icons, profile_window_class(id));
}

} // namespace

// The text depends on the four arguments alone, which lets sync_profile_launchers compare it with
// a file byte by byte; after a change to this template, the next sync rewrites the entries. Name
// and folder pass through entry_string, so a line break in them cannot begin another key, while
// word and id go in as they are.
std::string profile_launcher_entry(
    std::string const& word, std::string const& id, std::string const& name, std::string const& folder)
{
    // One name serves as icon and as StartupWMClass, by which the desktop matches a window to its
    // launcher; write_profile_icons is given the same name.
    auto const window_class = profile_window_class(id);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name="
        + entry_string(name)
        + "\n"
          "Comment=A browser profile, started by Pellora\n"
          "Exec="
        + word + " open " + id
        + " %u\n"
          "Icon="
        + window_class
        + "\n"
          "Terminal=false\n"
          "Categories=Network;WebBrowser;\n"
          "Keywords=browser;profile;\n"
          "StartupWMClass="
        + window_class + "\n" + kFolderKey + "=" + entry_string(folder) + "\n";
}

std::vector<ProfileLauncher> list_profile_launchers(platform::LinkDesktop const& desktop)
{
    std::vector<ProfileLauncher> launchers;
    for (auto& found : found_launchers(desktop))
        launchers.push_back(std::move(found.launcher));
    return launchers;
}

Result<ProfileLauncher> add_profile_launcher(platform::LinkDesktop const& desktop, fs::path const& base,
    fs::path const& folder, std::string const& name, std::vector<std::string> const& icons)
{
    if (desktop.applications.empty() || desktop.icons.empty())
        return fail("The desktop's folders are not known");
    // All images are checked before the first write, so a bad set changes nothing on disk.
    auto images = checked_profile_icons(icons);
    if (!images)
        return fail(images.error());
    // The id comes from the resolved path, but the path is stored as given: sync_profile_launchers
    // looks it up by its exact text.
    ProfileLauncher launcher { profile_desktop_id(folder, base), path_text(folder), name };
    // The icons first: an entry that appears before its icon shows a blank one.
    if (auto written = write_profile_icons(desktop.icons, profile_window_class(launcher.id), *images);
        !written)
        return fail("Failed to write the launcher's icon: " + written.error());
    if (auto written = write_entry(desktop, launcher); !written)
        return fail(written.error());
    return launcher;
}

Result<void> remove_profile_launcher(platform::LinkDesktop const& desktop, std::string const& id)
{
    // The id becomes part of a file name, so one with a slash or a dot must not get any further.
    if (!is_desktop_id(id))
        return fail("Invalid launcher id: " + shown_text(id));
    if (desktop.applications.empty())
        return fail("The desktop's folders are not known");
    // An entry already missing counts as removed, and its icons are still cleared. Any other error
    // returns before the icons are touched, so an entry that stays keeps them.
    if (::unlink(entry_file(desktop, id).c_str()) != 0 && errno != ENOENT)
        return fail("Failed to remove the launcher: " + errno_text(errno));
    remove_profile_icons(desktop.icons, profile_window_class(id));
    platform::remove_unused_launcher(desktop);
    return {};
}

std::vector<ProfileLauncher> sync_profile_launchers(
    platform::LinkDesktop const& desktop, std::vector<ListedProfile> const& listed)
{
    std::map<std::string, std::string> names;
    // For a path listed twice the first name holds, since emplace does not overwrite.
    for (auto const& [path, name] : listed)
        names.emplace(path, name);
    std::vector<ProfileLauncher> kept;
    bool removed = false;
    // A failure is not returned: gone launchers are still dropped and the rest still listed, just
    // without rewriting.
    auto word = platform::program_exec_word(desktop);
    for (auto& [launcher, content] : found_launchers(desktop)) {
        auto const named = names.find(launcher.path);
        // Both conditions are needed: a listed profile keeps its launcher even while its folder is
        // missing, and an unlisted one keeps it, under its old name, while the folder exists.
        if (named == names.end() && is_gone(launcher.path)) {
            remove_entry_and_icons(desktop, launcher.id);
            removed = true;
            continue;
        }
        // Works on a copy, so that when writing fails the launcher returned still has the name its
        // file shows.
        auto wanted = launcher;
        if (named != names.end())
            wanted.name = named->second;
        // Comparing the whole text catches a changed program word or template as well as a new
        // name, and spares files that are already right.
        if (word && profile_launcher_entry(*word, wanted.id, wanted.name, wanted.path) != content) {
            if (auto written = write_entry(desktop, wanted); written)
                launcher = std::move(wanted);
            else
                logger()->warn("[LAUNCHERS] {} was not renamed: {}", launcher.id, written.error());
        }
        kept.push_back(std::move(launcher));
    }
    if (removed)
        platform::remove_unused_launcher(desktop);
    return kept;
}

// Goes by the folders alone, without a list of profiles, so a launcher is dropped here even if its
// profile would still be listed. Entries that stay are not rewritten.
void drop_launchers_of_gone_profiles(platform::LinkDesktop const& desktop)
{
    bool removed = false;
    for (auto const& found : found_launchers(desktop)) {
        if (is_gone(found.launcher.path)) {
            remove_entry_and_icons(desktop, found.launcher.id);
            removed = true;
        }
    }
    if (removed)
        platform::remove_unused_launcher(desktop);
}

} // namespace pellora
