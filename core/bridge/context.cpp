/*
 * Joins the given folders with this platform's tables and tools; the state is held by reference,
 * so it must outlive the context.
 */
#include "core/bridge/context.h"

#include "platform/volumes.h"

namespace pellora {

Context native_context(AppState& state, AppFolders folders)
{
    return { state, std::move(folders), platform::browser_table(), platform::volume_roots(),
        platform::port_tools(), platform::Streams::Inherit, platform::native_link_desktop() };
}

} // namespace pellora
