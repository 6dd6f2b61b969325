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

// One start of the core: the leftovers of earlier runs swept and the sources file read from the folders,
// as at the window's start, then commands called by name as the window calls them.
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
