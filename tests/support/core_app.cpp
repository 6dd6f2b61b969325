/*
 * Builds the core over a home folder of the test's own. folders_in and link_desktop_in derive the
 * paths and the environment for the desktop's tools, and the constructor loads the state and hands
 * it to the dispatcher together with them. Commands then go through call, which prepares them and
 * runs them at once.
 */
#include "tests/support/core_app.h"

#include "core/bridge/startup.h"
#include "platform/link_handler.h"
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
        { "XDG_DATA_DIRS", "/usr/local/share:/usr/share" },
        { "XDG_CONFIG_DIRS", "/etc/xdg" },
        { "XDG_RUNTIME_DIR", (home / ".run").string() },
        // No session bus and no screen to ask: the tools find no desktop and take their generic rules.
        { "DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / ".no-session-bus").string() },
    };
    // An entry without a value removes the variable, so nothing from the session running the tests
    // reaches the tools.
    for (auto const* name : { "XDG_CURRENT_DESKTOP", "DE", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP",
             "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
             "LXQT_SESSION_CONFIG", "DESKTOP", "DISPLAY", "WAYLAND_DISPLAY", "BROWSER" })
        environment.emplace_back(name, std::nullopt);
    platform::LinkDesktop desktop;
    desktop.applications = data / "applications";
    desktop.defaults_list = config / "mimeapps.list";
    desktop.launcher = data / "pellora/bin/pellora";
    // The program stays unset if the path of the running executable can't be found.
    if (auto program = platform::own_executable())
        desktop.program = *program;
    desktop.tool_environment = std::move(environment);
    return desktop;
}

// The state is loaded before the dispatcher is built, because the dispatcher's context refers to
// it.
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
    // A command that can't be prepared returns its error here and is never run.
    auto prepared = m_dispatcher.prepare(command, arguments);
    if (!prepared)
        return fail(prepared.error());
    return run_call(*prepared);
}

} // namespace pellora::test
