#include "tests/support/core_app.h"

#include "core/bridge/startup.h"
#include "platform/port_tools.h"

namespace pellora::test {

AppFolders folders_in(std::filesystem::path const& home) { return app_folders({ home, {}, {}, {} }); }

platform::LinkDesktop link_desktop_in(std::filesystem::path const& home)
{
    auto const data = home / ".local/share";
    auto const config = home / ".config";
    platform::EnvironmentChanges environment = {
        { "HOME", home.string() },
        { "XDG_DATA_HOME", data.string() },
        { "XDG_CONFIG_HOME", config.string() },
        // Read as "no particular desktop" by the desktop's tools, which then ask no session bus or screen.
        { "XDG_CURRENT_DESKTOP", "X-Generic" },
    };
    for (auto const* name : { "DESKTOP_SESSION", "XDG_SESSION_DESKTOP", "KDE_FULL_SESSION",
             "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG" })
        environment.emplace_back(name, std::nullopt);
    return { data / "applications", config / "mimeapps.list", std::move(environment) };
}

CoreApp::CoreApp(
    AppFolders folders, platform::BrowserTable browsers, std::vector<std::filesystem::path> volume_roots)
    : m_state(load_app_state(folders))
    , m_dispatcher(Context { *m_state, folders, std::move(browsers), std::move(volume_roots),
          platform::port_tools(), platform::Streams::Inherit,
          folders.home ? link_desktop_in(*folders.home) : platform::LinkDesktop {} })
{
}

Result<json> CoreApp::call(std::string_view command, json const& arguments)
{
    auto prepared = m_dispatcher.prepare(command, arguments);
    if (!prepared)
        return fail(prepared.error());
    return run_call(*prepared);
}

} // namespace pellora::test
