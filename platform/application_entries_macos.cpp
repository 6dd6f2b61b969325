#include "platform/application_entries.h"

namespace pellora::platform {

// The applications of macOS are bundles that Launch Services knows; that seam comes with the macOS shell.
Expected<std::string> program_exec_word(LinkDesktop const&)
{
    return tl::unexpected(make_error_code(LinkHandlerError::UnknownDesktop));
}

void refresh_entry_cache(LinkDesktop const&) { }

void remove_unused_launcher(LinkDesktop const&) { }

} // namespace pellora::platform
