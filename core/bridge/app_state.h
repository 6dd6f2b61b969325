// core/bridge/app_state.h: the one piece of state the core keeps between commands.
#pragma once

#include "core/bridge/guarded.h"
#include "core/discovery/profile_source_store.h"
#include "core/managed/clone_progress.h"

namespace pellora {

struct AppState {
    Guarded<ProfileSourceStore> sources;
    // The clones being copied on workers, for the window to show how far they are.
    CloneProgress clones;
};

} // namespace pellora
