#include "core/discovery/scan_directory.h"

#include <filesystem>

#include "core/discovery/guess_from_path.h"
#include "core/json_reader.h"
#include "core/path_checks.h"
#include "core/text.h"
#include "core/whole_file.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool has_chrome_marker(fs::path const& folder)
{
    return path_exists(folder / "Preferences") || path_exists(folder / "Web Data");
}

NativeBrowser guess_or_chrome(std::string_view folder)
{
    auto guess = guess_from_path(folder);
    return guess == NativeBrowser::Unknown ? NativeBrowser::Chrome : guess;
}

// The family a managed profile's metadata names; the folder's guess when it names one we do not know.
NativeBrowser metadata_browser(fs::path const& meta_file, std::string const& folder)
{
    auto text = read_text_file(meta_file, Links::Refuse);
    if (!text)
        return guess_or_chrome(folder);
    auto const meta = parse_json(*text);
    if (!meta || !meta->is_object())
        return guess_or_chrome(folder);
    for (auto const* key : { "browser", "browserEngine" }) {
        auto it = meta->find(key);
        if (it != meta->end() && it->is_string())
            return browser_from_identifier(it->get_ref<std::string const&>())
                .value_or(guess_from_path(folder));
    }
    return guess_or_chrome(folder);
}

std::string managed_profile_name(fs::path const& subfolder, std::string const& name)
{
    auto const name_file = subfolder / ".profile-name";
    if (!path_exists(name_file))
        return name;
    if (auto text = read_text_file(name_file, Links::Refuse))
        return std::string(trim(*text));
    return std::string(trim(name));
}

// The last component of the folder text; none for the root, "." or a path ending in "..".
std::optional<std::string> last_component(std::string const& folder)
{
    std::optional<std::string> last;
    for (auto const& part : fs::path(folder).relative_path()) {
        auto const text = part.string();
        if (text.empty() || (text == "." && last))
            continue;
        last = text;
    }
    if (!last || *last == "." || *last == "..")
        return std::nullopt;
    return lossy_utf8(*last);
}

} // namespace

std::optional<NativeBrowser> browser_from_identifier(std::string_view identifier)
{
    struct Row {
        std::string_view identifier;
        NativeBrowser family;
    };
    static constexpr Row kRows[] = {
        { "chrome", NativeBrowser::Chrome },
        { "brave", NativeBrowser::Brave },
        { "edge", NativeBrowser::Edge },
        { "chromium", NativeBrowser::Chromium },
        { "arc", NativeBrowser::Arc },
        { "firefox", NativeBrowser::Firefox },
        { "vivaldi", NativeBrowser::Vivaldi },
        { "opera", NativeBrowser::Opera },
        { "orvik", NativeBrowser::Chrome },
        { "sedrin", NativeBrowser::Firefox },
        { "camoufox", NativeBrowser::Firefox },
        { "fingerprint-chromium", NativeBrowser::Chrome },
    };
    for (auto const& row : kRows) {
        if (row.identifier == identifier)
            return row.family;
    }
    return std::nullopt;
}

Result<std::vector<DetectedProfile>> scan_directory(std::string const& folder, std::string const& source)
{
    if (!is_folder(folder))
        return fail("Not a directory: " + folder);
    std::vector<DetectedProfile> profiles;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be listed still gets its own markers tested below.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        auto const& sub = it->path();
        if (!is_folder(sub))
            continue;
        auto const name = path_text(sub.filename());
        if (name.starts_with("."))
            continue;
        bool const chrome = has_chrome_marker(sub);
        bool const nested = has_chrome_marker(sub / "Default");
        bool const managed = path_exists(sub / ".profile-meta.json");
        auto const path = path_text(sub);
        if (!chrome && !nested && !managed) {
            if (path_exists(sub / "prefs.js"))
                profiles.push_back(
                    { NativeBrowser::Firefox, name, path, "Firefox profile at " + path, source });
        } else if (managed) {
            profiles.push_back({ metadata_browser(sub / ".profile-meta.json", folder),
                managed_profile_name(sub, name), path, "Profile at " + path, source });
        } else {
            profiles.push_back({ guess_or_chrome(folder), name, path, "Profile at " + path, source });
        }
    }

    fs::path const self(folder);
    bool const chrome = path_exists(self / "Preferences") || path_exists(self / "Default" / "Preferences");
    bool const firefox = path_exists(self / "prefs.js");
    bool const managed = path_exists(self / ".profile-meta.json");
    if (chrome || firefox || managed) {
        auto const family = firefox ? NativeBrowser::Firefox : guess_from_path(folder);
        profiles.push_back(
            { family, last_component(folder).value_or("Unknown"), folder, "Profile at " + folder, source });
    }
    return profiles;
}

} // namespace pellora
