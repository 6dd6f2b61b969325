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
    if (is_firefox_family_key(key))
        return { "-profile", path, "-no-remote" };
    fs::path const folder(path);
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
        auto const family = native_browser_from_json_value(row.key);
        if (family && is_chrome_style(*family) && get_browser_binary(browsers, row.key))
            return row.key;
    }
    return "chrome";
}

std::string browser_display_name(platform::BrowserTable const& browsers, std::string const& key)
{
    if (auto const family = native_browser_from_json_value(key))
        return std::string(display_name(*family));
    auto const row
        = std::find_if(browsers.begin(), browsers.end(), [&](auto const& r) { return r.key == key; });
    return row == browsers.end() ? key : row->name;
}

std::string not_installed_text(platform::BrowserTable const& browsers, std::string const& key)
{
    auto const row
        = std::find_if(browsers.begin(), browsers.end(), [&](auto const& r) { return r.key == key; });
    if (row == browsers.end())
        return "Browser '" + key + "' not found on system";
    return browser_display_name(browsers, key) + " is not installed";
}

Result<PlannedLaunch> plan_launch(platform::BrowserTable const& browsers, std::string const& path,
    std::string const& key, LaunchRequest const& request)
{
    auto const family = launch_family(browsers, key);
    auto const installs = browser_installs(browsers, family);
    if (installs.empty())
        return fail(not_installed_text(browsers, family));
    auto const name = browser_display_name(browsers, family);
    auto const folder = opened_folder(family, path);
    auto install = install_for_folder(installs, folder, name);
    if (!install)
        return fail(install.error());
    auto const access = folder_access(*install, folder, name);
    return PlannedLaunch { install->build,
        launch_command(*install, access, launch_arguments(family, path, request)) };
}

Result<void> spawn_browser(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    std::string const& path, std::string const& key, platform::Streams streams, LaunchRequest const& request)
{
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Profile path does not exist: " + path);

    if (auto accepted = cooldowns.check_and_stamp(path); !accepted)
        return accepted;

    auto planned = plan_launch(browsers, path, key, request);
    if (!planned)
        return fail(planned.error());
    auto const& [program, arguments] = planned->command;
    if (auto started = platform::spawn_detached(program, arguments, streams, request.detach); !started)
        return fail("Failed to launch " + launch_family(browsers, key) + ": " + error_text(started.error()));
    return {};
}

} // namespace pellora
