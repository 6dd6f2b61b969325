#include "core/managed/installed_browsers.h"

#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool installed_at(fs::path const& path)
{
    std::error_code ec;
    auto const status = fs::status(path, ec);
    return !ec && fs::exists(status);
}

std::optional<fs::path> first_existing(std::vector<fs::path> const& paths)
{
    for (auto const& path : paths) {
        if (installed_at(path))
            return path;
    }
    return std::nullopt;
}

} // namespace

std::vector<BrowserInstall> browser_installs(platform::BrowserTable const& table, std::string_view key)
{
    std::vector<BrowserInstall> installs;
    for (auto const& row : table) {
        if (row.key != key)
            continue;
        if (auto executable = first_existing(row.executables))
            installs.push_back({ platform::BrowserBuild::Native, *executable, *executable, {}, {}, {} });
        if (!row.flatpaks.empty()) {
            // An app that is installed cannot be started without the program that runs it.
            auto const flatpak = first_existing(row.flatpak_programs);
            for (auto const& app : row.flatpaks) {
                auto const installed = flatpak ? first_existing(app.installed) : std::nullopt;
                if (installed)
                    installs.push_back({ platform::BrowserBuild::Flatpak, *flatpak, *installed, app.app_id,
                        app.own_folder, {} });
            }
        }
        if (row.snap && installed_at(row.snap->launcher))
            installs.push_back({ platform::BrowserBuild::Snap, row.snap->launcher, row.snap->launcher,
                row.snap->name, row.snap->own_folder, row.snap->home });
        break;
    }
    return installs;
}

std::optional<BrowserInstall> preferred_install(platform::BrowserTable const& table, std::string_view key)
{
    auto installs = browser_installs(table, key);
    if (installs.empty())
        return std::nullopt;
    return std::move(installs.front());
}

std::optional<std::string> get_browser_binary(platform::BrowserTable const& table, std::string_view key)
{
    auto install = preferred_install(table, key);
    if (!install)
        return std::nullopt;
    return path_text(install->found);
}

std::vector<InstalledBrowser> list_installed_browsers_impl(platform::BrowserTable const& table)
{
    std::vector<InstalledBrowser> found;
    for (auto const& row : table) {
        if (auto install = preferred_install(table, row.key))
            found.push_back(
                { row.key, row.name, "pi pi-" + row.icon_suffix, path_text(install->found), install->build });
    }
    return found;
}

} // namespace pellora
