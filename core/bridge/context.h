// core/bridge/context.h: what a command body may use besides its arguments.
#pragma once

#include <filesystem>
#include <vector>

#include "core/bridge/app_state.h"
#include "platform/browser_table.h"
#include "platform/spawn.h"

namespace pellora {

struct Context {
    AppState& state;
    // The launchable browsers; tests hand in their own table.
    platform::BrowserTable browsers;
    // Where mounted volumes live; paths inside them pass the path check like paths inside the home folder.
    std::vector<std::filesystem::path> volume_roots;
    // The standard streams of started browsers: the window's own, or /dev/null under `pellora invoke`,
    // whose caller reads its output until every holder of it has closed it.
    platform::Streams browser_streams = platform::Streams::Inherit;
};

// The context of this platform: its browser table and volume roots.
[[nodiscard]] Context native_context(AppState& state);

} // namespace pellora
