// tests/support/png_image.h: real PNG images of one colour, as the window draws a launcher's icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellora::test {

// A PNG image of `width` × `height` pixels of the colour 0xRRGGBB, its pixels in stored (uncompressed)
// deflate blocks, which every PNG reader takes.
[[nodiscard]] std::string png_image(int width, int height, std::uint32_t colour = 0x3366cc);

// The icons of a launcher as the window sends them: one PNG in Base64 at each of the sizes.
[[nodiscard]] std::vector<std::string> launcher_icons(std::vector<int> const& sizes);

} // namespace pellora::test
