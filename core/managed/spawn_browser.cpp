#include "core/managed/spawn_browser.h"

#include <filesystem>

#include "core/managed/installed_browsers.h"
#include "core/path_checks.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<std::string> browser_arguments(std::string_view key, std::string const& path)
{
    if (key == "firefox")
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

Result<void> spawn_browser(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    std::string const& path, std::string const& key, platform::Streams streams, LaunchRequest const& request)
{
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return fail("Profile path does not exist: " + path);

    if (auto accepted = cooldowns.check_and_stamp(path); !accepted)
        return accepted;

    std::string const family = key == "unknown" ? "chrome" : key;
    auto executable = get_browser_binary(browsers, family);
    if (!executable)
        return fail("Browser '" + family + "' not found on system");

    if (auto error = platform::spawn_detached(*executable, launch_arguments(family, path, request), streams))
        return fail("Failed to launch " + family + ": " + error_text(error));
    return {};
}

} // namespace pellora
