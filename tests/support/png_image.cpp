/*
 * Encodes one-colour PNG images without a compression library. png_image lays out the raw rows,
 * wraps them in a zlib stream of stored blocks and has chunk frame the header, data and end parts;
 * launcher_icons turns square images into Base64.
 */
#include "tests/support/png_image.h"

#include <algorithm>

#include "core/base64.h"

namespace pellora::test {

namespace {

// The CRC that PNG chunks carry, worked out bit by bit with the reflected polynomial and no table.
std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

// Writes the highest byte first, as PNG wants: 800 becomes 00 00 03 20.
void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void chunk(std::string& out, std::string_view type, std::string const& data)
{
    // The length covers the data alone, while the checksum covers the type as well; an empty IEND
    // has length 0 but still a checksum over its four letters.
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string const body = std::string(type) + data;
    out += body;
    put32(out, crc32(body));
}

} // namespace

std::string png_image(int width, int height, std::uint32_t colour)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Every row starts with its filter byte, so a 2 by 2 image has 2 * (1 + 6) = 14 raw bytes.
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>((colour >> 16) & 0xff);
            raw += static_cast<char>((colour >> 8) & 0xff);
            raw += static_cast<char>(colour & 0xff);
        }
    }
    // zlib: a header, stored blocks of at most 65535 bytes, then the Adler-32 of the data.
    std::string zlib = "\x78\x01";
    std::size_t at = 0;
    // 70000 bytes give blocks of 65535 and 4465, only the second marked as last. The test at the
    // end lets empty data still get its one final block.
    do {
        auto const length = std::min<std::size_t>(raw.size() - at, 65535);
        bool const last = at + length == raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        // Unlike the rest of the file, the block length goes low byte first, followed by its
        // complement.
        zlib += static_cast<char>(length & 0xff);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xff);
        zlib += static_cast<char>((~length >> 8) & 0xff);
        zlib.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Reducing at every step keeps both sums below 65521, so they fit in 16 bits each when joined.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(zlib, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // A list of characters keeps the zeros, at which a string literal would end.
    header += std::string { 8, 2, 0, 0, 0 }; // 8 bits, RGB, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

std::vector<std::string> launcher_icons(std::vector<int> const& sizes)
{
    std::vector<std::string> icons;
    for (auto size : sizes)
        icons.push_back(encode_base64(png_image(size, size)));
    return icons;
}

} // namespace pellora::test
