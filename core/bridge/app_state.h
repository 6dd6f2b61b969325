// core/bridge/app_state.h: the one piece of state the core keeps between commands.
#pragma once

#include "core/bridge/guarded.h"
#include "core/cancel_registry.h"
#include "core/discovery/profile_source_store.h"

namespace pellora {

struct AppState {
    Guarded<ProfileSourceStore> sources;
    // The stop flags of the folder sizes being measured, by the request id the page gave each.
    CancelRegistry size_requests;
};

} // namespace pellora
