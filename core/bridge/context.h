// core/bridge/context.h: everything a command body may use besides its arguments.
#pragma once

#include <filesystem>
#include <vector>

#include "core/app_folders.h"
#include "core/bridge/app_state.h"
#include "platform/browser_table.h"
#include "platform/link_handler.h"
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
    // The desktop whose link handler the link commands read and change; tests hand in one in their home.
    platform::LinkDesktop link_desktop;
};

// The context of this platform over the given folders: its browser table, volume roots, port tools and
// this process's desktop.
[[nodiscard]] Context native_context(AppState& state, AppFolders folders);

} // namespace pellora
