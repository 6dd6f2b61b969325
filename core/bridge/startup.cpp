#include "core/bridge/startup.h"

namespace pellora {

std::unique_ptr<AppState> load_app_state() { return std::make_unique<AppState>(); }

} // namespace pellora
