// tests/support/core_app.h: the core as the window runs it, in this process, over folders of the test's own.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/bridge/dispatcher.h"

namespace pellora::test {

// The application's folders for a home folder, as this platform has them without any XDG variable.
[[nodiscard]] AppFolders folders_in(std::filesystem::path const& home);

// A desktop in the home folder without a session of its own: the link choices in the home's
// .local/share/applications and .config/mimeapps.list, and the desktop's tools run with that home, no
// desktop named, no session bus and no screen, so they take their generic rules and nothing of the
// desktop of whoever runs the tests is read or changed. Its program is the test program itself and its
// launcher link lies in the home's Pellora data folder.
[[nodiscard]] platform::LinkDesktop link_desktop_in(std::filesystem::path const& home);

// One start of the core: the leftovers of earlier runs swept and the sources file read from the folders,
// as at the window's start, then commands called by name as the window calls them. Its desktop is the one
// in the home folder (none without a home).
class CoreApp {
public:
    explicit CoreApp(AppFolders folders, platform::BrowserTable browsers = {},
        std::vector<std::filesystem::path> volume_roots = {});
    explicit CoreApp(std::filesystem::path const& home)
        : CoreApp(folders_in(home))
    {
    }

    // The command's reply, or its error text; a worker command runs on this thread.
    [[nodiscard]] Result<json> call(std::string_view command, json const& arguments = json::object());

    [[nodiscard]] Context& context() { return m_dispatcher.context(); }
    [[nodiscard]] AppFolders const& folders() { return context().folders; }

private:
    std::unique_ptr<AppState> m_state;
    Dispatcher m_dispatcher;
};

} // namespace pellora::test
