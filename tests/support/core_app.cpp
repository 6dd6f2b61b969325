/*
 * Loads the state from the folders, builds a dispatcher over it and runs each named command in two
 * steps, prepare and run_call.
 */
#include "tests/support/core_app.h"

#include "core/bridge/startup.h"
#include "platform/port_tools.h"

namespace pellora::test {

AppFolders folders_in(std::filesystem::path const& home) { return app_folders({ home, {}, {}, {} }); }

// load_app_state reads folders before the move empties it, because m_state is declared ahead of
// m_dispatcher.
CoreApp::CoreApp(
    AppFolders folders, platform::BrowserTable browsers, std::vector<std::filesystem::path> volume_roots)
    : m_state(load_app_state(folders))
    , m_dispatcher(Context { *m_state, std::move(folders), std::move(browsers), std::move(volume_roots),
          platform::port_tools() })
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
