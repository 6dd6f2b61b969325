// core/desktop/profile_desktop_id.h: the name a profile goes by on the desktop: in its launcher's file name,
// its icons, the command line that starts it and the window class of the browser windows Pellora starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// The profile's desktop id: a library profile (a folder directly inside the library `base`) goes by its
// own id when that is a plain word (ASCII letters, digits and "-", at most 64, as the library's UUIDs are);
// any other profile, a browser's own included, by "d" and the 16 hexadecimal digits of a 64-bit FNV-1a hash
// of its resolved path, which stays the same for as long as the folder is where it is. Both paths are
// resolved as far as they exist, so the folder named through a link and directly has one id.
[[nodiscard]] std::string profile_desktop_id(
    std::filesystem::path const& folder, std::filesystem::path const& base);

// Whether the text can be a desktop id (and so a file name, an Exec word that needs no quoting and the name
// of an entry's action): 1 to 64 ASCII letters, digits and "-", not starting with "-".
[[nodiscard]] bool is_desktop_id(std::string_view id);

// Whether the text has the form of the id of a profile outside the library: "d" and 16 hexadecimal digits.
[[nodiscard]] bool is_derived_desktop_id(std::string_view id);

// "pellora-profile-<id>": the launcher's file name without ".desktop", its icon's name and the window class
// (WM_CLASS on X11, the app id on Wayland where the browser takes one) of the profile's browser windows.
[[nodiscard]] std::string profile_window_class(std::string_view id);

// The window class of the profile in `folder` (profile_window_class of its desktop id).
[[nodiscard]] std::string profile_window_class_of(
    std::filesystem::path const& folder, std::filesystem::path const& base);

} // namespace pellora
