/*
 * Finds profiles through the profiles.ini in each browser folder. The text is parsed into raw
 * entries, entries with a path become pairs of name and folder, and pairs whose folder exists
 * become labelled profiles. The three browser detectors only choose a folder list, a family and a
 * label for this shared path. The list of named profiles stops at the pairs, so it may hold
 * folders that do not exist.
 */
#include "core/discovery/firefox_profiles.h"

#include "core/text.h"
#include "core/whole_file.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<ProfilesIniEntry> parse_profiles_ini(std::string_view text)
{
    std::vector<ProfilesIniEntry> entries;
    ProfilesIniEntry current;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        // The last line may lack a newline. Without the npos case, end + 1 would wrap to 0 and
        // that line would be read for ever.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = trim(line);
        if (line.starts_with("[Profile")) {
            // An entry is stored only when the next header or the end of the text closes it. Two
            // profile sections therefore give three entries, the first holding what stood before
            // them; when that one has no path, read_profiles_ini skips it.
            entries.push_back(std::move(current));
            current = {};
        } else if (line.starts_with("Name=")) {
            current.name = std::string(line.substr(5));
        } else if (line.starts_with("Path=")) {
            current.path = std::string(line.substr(5));
        } else if (line.starts_with("IsRelative=")) {
            // Any value other than exactly "1" means absolute, while a missing line stays unset
            // and is later taken as relative.
            current.is_relative = line.substr(11) == "1";
        }
        // Every other line, other section headers included, leaves the open entry as it is.
    }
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
        if (!entry.path)
            continue;
        // For folder /a, "Path=Profiles/x" gives /a/Profiles/x. Joining with an absolute path
        // gives that absolute path alone, even for an entry marked relative.
        auto full = entry.is_relative.value_or(true) ? folder / *entry.path : fs::path(*entry.path);
        folders.push_back({ entry.name.value_or(""), std::move(full) });
    }
    return folders;
}

std::vector<DetectedProfile> detect_firefox_from_dir(
    std::optional<fs::path> const& folder, NativeBrowser family, std::string const& label)
{
    std::vector<DetectedProfile> profiles;
    if (!folder)
        return profiles;
    std::error_code ec;
    (void)fs::status(*folder, ec);
    if (ec)
        return profiles;
    auto const source = label + " (Default)";
    for (auto const& [name, full] : read_profiles_ini(*folder)) {
        // An error while looking at the folder also gives false, so that profile is left out and
        // the rest still go through.
        if (!fs::is_directory(full, ec))
            continue;
        auto const path = path_text(full);
        // The last member, is_running, is not given and keeps its default of false.
        profiles.push_back({ family, name.empty() ? label + " Profile" : label + " - " + name, path,
            label + " profile at " + path, source });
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
    for (auto const* list : { &dirs.firefox, &dirs.firefox_dev, &dirs.zen }) {
        for (auto const& folder : *list) {
            for (auto& profile : read_profiles_ini(folder)) {
                if (!profile.name.empty())
                    named.push_back(std::move(profile));
            }
        }
    }
    return named;
}

std::vector<DetectedProfile> detect_firefox_profiles(platform::FirefoxFamilyDirs const& dirs)
{
    return detect_firefox_from_dirs(dirs.firefox, NativeBrowser::Firefox, "Firefox");
}

std::vector<DetectedProfile> detect_firefox_dev_profiles(platform::FirefoxFamilyDirs const& dirs)
{
    return detect_firefox_from_dirs(dirs.firefox_dev, NativeBrowser::FirefoxDev, "Firefox Dev");
}

std::vector<DetectedProfile> detect_zen_profiles(platform::FirefoxFamilyDirs const& dirs)
{
    return detect_firefox_from_dirs(dirs.zen, NativeBrowser::Zen, "Zen");
}

} // namespace pellora
