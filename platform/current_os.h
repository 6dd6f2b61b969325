// platform/current_os.h: which system this program is built for. The tables of every system are compiled
// everywhere (so each is tested everywhere); this is the one place that picks this system's.
#pragma once

#include <utility>

namespace pellora::platform {

enum class Os { Linux, MacOs };

// PELLORA_MACOS is set by the build: 1 on macOS, 0 elsewhere.
inline constexpr Os kCurrentOs = PELLORA_MACOS ? Os::MacOs : Os::Linux;

// What the function of this system answers for the arguments: `linux` on Linux, `macos` on macOS.
template <class Linux, class MacOs, class... Args>
decltype(auto) for_this_os(Linux&& linux, MacOs&& macos, Args&&... args)
{
    if constexpr (kCurrentOs == Os::MacOs)
        return std::forward<MacOs>(macos)(std::forward<Args>(args)...);
    else
        return std::forward<Linux>(linux)(std::forward<Args>(args)...);
}

} // namespace pellora::platform
