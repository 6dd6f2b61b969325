#include "platform/graphics_device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <system_error>

namespace pellora::platform {
namespace {

bool asks_for_software(char const* value)
{
    if (value == nullptr)
        return false;
    std::string text(value);
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 6> no { "", "0", "n", "no", "f", "false" };
    return std::ranges::find(no, text) == no.end();
}

} // namespace

bool has_graphics_device_linux(std::filesystem::path const& devices, char const* always_software)
{
    if (asks_for_software(always_software))
        return false;
    std::error_code error;
    for (std::filesystem::directory_iterator it(devices, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with("renderD"))
            return true;
    }
    return false;
}

} // namespace pellora::platform
