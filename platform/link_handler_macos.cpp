#include "platform/link_handler.h"

#include <mach-o/dyld.h>

namespace pellora::platform {

namespace {

// Links on macOS go to the handler Launch Services names; that seam comes with the macOS shell. Until
// then the desktop has no folders, so every function here reports an unknown desktop.
tl::unexpected<std::error_code> not_yet()
{
    return tl::unexpected(make_error_code(LinkHandlerError::UnknownDesktop));
}

} // namespace

LinkDesktop native_link_desktop() { return {}; }
std::string own_link_handler_id() { return "com.pellora.Pellora"; }
Expected<std::string> default_link_handler(LinkDesktop const&, std::string const&) { return not_yet(); }
Expected<void> install_link_entry(LinkDesktop const&) { return not_yet(); }
Expected<void> remove_link_entry(LinkDesktop const&) { return not_yet(); }

Expected<std::filesystem::path> own_executable()
{
    char buffer[4096];
    std::uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) != 0)
        return tl::unexpected(std::make_error_code(std::errc::filename_too_long));
    return std::filesystem::path(buffer);
}

} // namespace pellora::platform
