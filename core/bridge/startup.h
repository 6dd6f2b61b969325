// core/bridge/startup.h: the state a fresh process starts with.
#pragma once

#include <memory>

#include "core/app_folders.h"
#include "core/bridge/app_state.h"

namespace pellora {

// Loads what the core keeps between commands (the profile source store) from the folders, after clearing
// away what processes that ended half way left behind there (temporaries of the application's own files,
// unfinished imports). Never fails: what cannot be read starts empty.
[[nodiscard]] std::unique_ptr<AppState> load_app_state(AppFolders const& folders);

} // namespace pellora
