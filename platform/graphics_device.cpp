#include "platform/graphics_device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/current_os.h"

namespace pellora::platform {
namespace {

bool asks_for_software(char const* value)
{
    if (value == nullptr)
        return false;
    // Compared in lower case, so "TRUE" counts as "true", while "on" matches nothing.
    std::string text(value);
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    // As OpenGL reads it: anything but these leaves the default, drawing with the graphics processor.
    static constexpr std::array<std::string_view, 4> yes { "1", "true", "y", "yes" };
    return std::ranges::find(yes, text) != yes.end();
}

} // namespace

bool has_graphics_device_linux(std::filesystem::path const& devices, char const* always_software)
{
    if (asks_for_software(always_software))
        return false;
    std::error_code error;
    for (std::filesystem::directory_iterator it(devices, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().starts_with("renderD"))
            return true;
    }
    return false;
}

bool has_graphics_device()
{
    // A Mac always draws with a graphics processor.
    return for_this_os(
        [] { return has_graphics_device_linux("/dev/dri", std::getenv("LIBGL_ALWAYS_SOFTWARE")); },
        [] { return true; });
}

} // namespace pellora::platform
