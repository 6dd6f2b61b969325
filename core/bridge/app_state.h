// core/bridge/app_state.h: the state the core keeps between commands.
#pragma once

#include "core/cancel_registry.h"
#include "core/deletion_progress.h"
#include "core/discovery/profile_source_store.h"
#include "core/guarded.h"
#include "core/managed/clone_progress.h"
#include "core/managed/launch_cooldowns.h"
#include "core/rename/rename_progress.h"

namespace pellora {

struct AppState {
    Guarded<ProfileSourceStore> sources;
    // The stop flags of the folder sizes being measured, by the request id the page gave each.
    CancelRegistry size_requests;
    // When each profile folder was last launched, for the pause between two launches of it.
    LaunchCooldowns cooldowns;
    // The clones being copied on workers, for the window to show how far they are.
    CloneProgress clones;
    // The deletions of profile folders running on workers, by the request id the page gave each.
    DeletionProgress deletions;
    // The batch of renames (or its undoing) running on a worker, for the window to show how far it is.
    RenameProgress renames;
};

} // namespace pellora
