// core/bridge/app_state.h: the one piece of state the core keeps between commands.
#pragma once

#include "core/discovery/profile_source_store.h"
#include "core/guarded.h"

namespace pellora {

struct AppState {
    Guarded<ProfileSourceStore> sources;
};

} // namespace pellora
