// core/desktop/profile_icons.h: the icons of a profile's launcher, drawn by the window from the profile's
// emoji and colour and kept in the user's icon theme folder at each of the usual sizes.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace pellora {

// The sizes a launcher's icon is drawn at, in pixels (square), as the icon themes file them.
inline constexpr std::array<int, 7> kProfileIconSizes = { 16, 24, 32, 48, 64, 128, 256 };
// The most bytes one drawn icon may have; a 256-pixel emoji on a colour takes some 30 KiB.
inline constexpr std::size_t kMaxIconBytes = std::size_t { 1 } << 20;

// The side of the square PNG image: the PNG signature, then chunks that each end with the right CRC, the
// first an IHDR of 13 bytes, the last IEND. Fails with "The icon is not a PNG image" or "The icon is not
// square". The image data itself is not decoded: the desktop draws it.
[[nodiscard]] Result<int> png_square_size(std::string_view bytes);

// The icons as the window sends them (each a PNG image in Base64), by size: exactly one of each size of
// kProfileIconSizes. Fails with "The icon is not Base64 text", the image's errors, "The icon is larger than
// 1 MiB", "The icon of <n> pixels is not one of the sizes ..." or "The icons lack the size of <n> pixels".
[[nodiscard]] Result<std::map<int, std::string>> checked_profile_icons(
    std::vector<std::string> const& encoded);

// Where the icon of `name` at `size` goes in the theme folder `icons`: "<n>x<n>/apps/<name>.png".
[[nodiscard]] std::filesystem::path profile_icon_file(
    std::filesystem::path const& icons, int size, std::string_view name);

// Writes each icon (whole, atomically) into the theme folder under `name`, and marks the theme's folders
// changed so the desktop looks again. Fails with the system's text.
[[nodiscard]] Result<void> write_profile_icons(
    std::filesystem::path const& icons, std::string_view name, std::map<int, std::string> const& images);

// Removes the icons of `name` at every size (what is missing already is no failure).
void remove_profile_icons(std::filesystem::path const& icons, std::string_view name);

} // namespace pellora
