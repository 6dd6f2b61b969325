// platform/graphics_device.h: whether the web view has a graphics processor to draw with.
#pragma once

#include <filesystem>

namespace pellora::platform {

// Linux's rule: a render node ("renderD…") in `devices` (/dev/dri) and no software drawing asked for
// (`always_software`, the value of LIBGL_ALWAYS_SOFTWARE: "1", "true", "y" or "yes" asks for it).
// Without a render node, OpenGL is drawn by the processor.
[[nodiscard]] bool has_graphics_device_linux(
    std::filesystem::path const& devices, char const* always_software);

// True when this machine draws the window with a graphics processor (a Mac always does).
[[nodiscard]] bool has_graphics_device();

} // namespace pellora::platform
