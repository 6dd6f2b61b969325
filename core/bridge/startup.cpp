#include "core/bridge/startup.h"

namespace pellora {

std::unique_ptr<AppState> load_app_state()
{
    auto state = std::make_unique<AppState>();
    // The store is read once; edits made to its file while the application runs count from the next start.
    (void)state->sources.with([](ProfileSourceStore& store) { store = ProfileSourceStore::load(); });
    return state;
}

} // namespace pellora
