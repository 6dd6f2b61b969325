/*
 * Builds the command line that opens a browser on a profile folder and starts it detached.
 * spawn_browser runs the steps: it checks the folder, stamps the cooldown, settles the family,
 * looks up its executable and spawns it. The first step to fail ends the launch with its own
 * error.
 */
#include "core/managed/spawn_browser.h"

#include <algorithm>
#include <filesystem>

#include "core/discovery/native_browser.h"

#include "core/files/path_checks.h"
#include "core/managed/installed_browsers.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<std::string> browser_arguments(std::string_view key, std::string const& path)
{
    if (key == "firefox")
        return { "-profile", path, "-no-remote" };
    fs::path const folder(path);
    // For "/data/Default" with "/data/Local State" present, this gives --user-data-dir=/data and
    // --profile-directory=Default. A path ending in a slash has no filename, so it takes the plain
    // form below.
    auto const parent = folder.parent_path();
    if (folder.has_filename() && !parent.empty() && path_exists(parent / "Local State")
        && !path_exists(folder / "Local State"))
        return { "--user-data-dir=" + path_text(parent),
            "--profile-directory=" + path_text(folder.filename()), "--no-first-run",
            "--no-default-browser-check" };
    return { "--user-data-dir=" + path, "--no-first-run", "--no-default-browser-check" };
}

std::string launch_family(platform::BrowserTable const& browsers, std::string_view key)
{
    if (key != "unknown")
        return std::string(key);
    // A folder whose family nothing tells opens with whichever Chrome-style browser is here.
    for (auto const& row : browsers) {
        // Table order decides; rows whose key is no known family are passed over.
        auto const family = native_browser_from_json_value(row.key);
        if (family && is_chrome_style(*family) && get_browser_binary(browsers, row.key))
            return row.key;
    }
    // With none installed, the lookup in spawn_browser then fails and its error names this key.
    return "chrome";
}

std::string not_installed_text(platform::BrowserTable const& browsers, std::string const& key)
{
    auto const row
        = std::find_if(browsers.begin(), browsers.end(), [&](auto const& r) { return r.key == key; });
    if (row == browsers.end())
        return "Browser '" + key + "' not found on system";
    auto const family = native_browser_from_json_value(key);
    return std::string(family ? display_name(*family) : std::string_view(row->name)) + " is not installed";
}

Result<void> spawn_browser(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    std::string const& path, std::string const& key, platform::Streams streams, LaunchRequest const& request)
{
    // The error code keeps status from throwing; a folder that cannot be examined is reported like
    // a missing one.
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Profile path does not exist: " + path);

    // Checked after the folder, so a missing path uses up no cooldown.
    if (auto accepted = cooldowns.check_and_stamp(path); !accepted)
        return accepted;

    auto const family = launch_family(browsers, key);
    auto executable = get_browser_binary(browsers, family);
    if (!executable)
        return fail(not_installed_text(browsers, family));

    if (auto started = platform::spawn_detached(
            *executable, launch_arguments(family, path, request), streams, request.detach);
        !started)
        return fail("Failed to launch " + family + ": " + error_text(started.error()));
    return {};
}

} // namespace pellora
