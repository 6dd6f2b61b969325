#include "platform/link_handler.h"

#include <mach-o/dyld.h>

namespace pellora::platform {

namespace {

constexpr char kNotYet[] = "Opening links with Pellora is not available on this system yet";

} // namespace

LinkDesktop native_link_desktop() { return {}; }
std::string own_link_handler_id() { return "com.pellora.Pellora"; }
Result<std::string> default_link_handler(LinkDesktop const&, std::string const&) { return fail(kNotYet); }
Result<void> set_default_link_handler(LinkDesktop const&, std::string const&, std::string const&)
{
    return fail(kNotYet);
}
Result<void> install_link_entry(LinkDesktop const&, std::filesystem::path const&) { return fail(kNotYet); }
Result<void> remove_link_entry(LinkDesktop const&) { return fail(kNotYet); }

Result<std::filesystem::path> own_executable()
{
    char buffer[4096];
    std::uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) != 0)
        return fail("The program's own path is too long");
    return std::filesystem::path(buffer);
}

} // namespace pellora::platform
