#include "core/bridge/context.h"

#include "platform/volumes.h"

namespace pellora {

Context native_context(AppState& state)
{
    return { state, platform::browser_table(), platform::volume_roots() };
}

} // namespace pellora
