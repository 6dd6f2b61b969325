// core/bridge/context.h: everything a command body may use besides its arguments.
#pragma once

#include <filesystem>
#include <vector>

#include "core/app_folders.h"
#include "core/bridge/app_state.h"
#include "platform/browser_table.h"
#include "platform/port_tools.h"
#include "platform/spawn.h"

namespace pellora {

// A body reads the machine only through this: its folders, tools and tables are decided once, where the
// context is made, so tests build one over a temporary folder.
struct Context {
    AppState& state;
    // The home, data, library and browser data folders, all from one environment.
    AppFolders folders;
    // The launchable browsers; tests hand in their own table.
    platform::BrowserTable browsers;
    // Where mounted volumes live; paths inside them pass the path check like paths inside the home folder.
    std::vector<std::filesystem::path> volume_roots;
    // Where the port scan finds its sockets and tools.
    platform::PortTools port_tools;
    // The standard streams of started browsers: the window's own, or /dev/null under `pellora invoke`,
    // whose caller reads its output until every holder of it has closed it.
    platform::Streams browser_streams = platform::Streams::Inherit;
};

// The context of this platform over the given folders: its browser table, volume roots and port tools.
[[nodiscard]] Context native_context(AppState& state, AppFolders folders);

} // namespace pellora
