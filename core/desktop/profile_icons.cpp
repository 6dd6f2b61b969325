/*
 * Checks the icon images handed over as Base64 and files them in an icon theme folder.
 * checked_profile_icons decodes each text, has png_square_size walk its chunks for the side
 * length, and builds a map that holds each wanted size once. write_profile_icons takes such a map,
 * while remove_profile_icons goes by the fixed sizes alone; both find the files through
 * profile_icon_file and then renew the theme folder's time.
 */
#include "core/desktop/profile_icons.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base64.h"
#include "core/files/whole_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSignature { "\x89PNG\r\n\x1a\n", 8 };

// The CRC-32 table for PNG, low bit first: each entry is what eight shifts make of one byte. For
// 128, seven shifts bring the bit down to 1 and the eighth yields 0xedb88320.
constexpr std::array<std::uint32_t, 256> crc_table()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto kCrcTable = crc_table();

std::uint32_t crc32(std::string_view bytes)
{
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : bytes)
        c = kCrcTable[(c ^ byte) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// The caller makes sure that four bytes follow `at`. Going through unsigned char keeps a byte of
// 0x80 or more from being sign-extended over the higher bits.
std::uint32_t big_endian(std::string_view bytes, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8)
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::string sizes_text()
{
    std::string text;
    for (auto size : kProfileIconSizes)
        text += (text.empty() ? "" : ", ") + std::to_string(size);
    return text;
}

} // namespace

Result<int> png_square_size(std::string_view bytes)
{
    auto const not_png = [] { return fail("The icon is not a PNG image"); };
    if (!bytes.starts_with(kSignature))
        return not_png();
    std::size_t at = kSignature.size();
    std::uint32_t width = 0, height = 0;
    bool first = true;
    while (true) {
        // Twelve bytes are the least a chunk takes: length, type and CRC, four each. `at` never
        // passes the end, so the subtraction cannot wrap.
        if (bytes.size() - at < 12)
            return not_png();
        auto const length = big_endian(bytes, at);
        // Compared with what is left, not added to `at`, so a huge length cannot overflow. Once
        // this holds, the reads below stay inside the text.
        if (length > bytes.size() - at - 12)
            return not_png();
        auto const type = bytes.substr(at + 4, 4);
        auto const data = bytes.substr(at + 8, length);
        // The CRC covers type and data but not the length field, hence the start at `at + 4`.
        if (crc32(bytes.substr(at + 4, 4 + length)) != big_endian(bytes, at + 8 + length))
            return not_png();
        if (first) {
            if (type != "IHDR" || length != 13)
                return not_png();
            width = big_endian(data, 0);
            height = big_endian(data, 4);
            first = false;
        }
        // An IHDR of 13 bytes moves `at` from 8 to 33.
        at += 12 + length;
        if (type == "IEND")
            break;
    }
    // Bytes after IEND are refused too.
    if (at != bytes.size() || width == 0)
        return not_png();
    if (width != height || width > 1u << 16)
        return fail("The icon is not square");
    return static_cast<int>(width);
}

Result<std::map<int, std::string>> checked_profile_icons(std::vector<std::string> const& encoded)
{
    std::map<int, std::string> images;
    for (auto const& text : encoded) {
        // Refuses an overlong text before decoding it. The bound is 1048576 / 3 * 4 + 4 = 1398104
        // characters, just what 1 MiB takes in padded Base64.
        if (text.size() > kMaxIconBytes / 3 * 4 + 4)
            return fail("The icon is larger than 1 MiB");
        auto bytes = decode_base64(text);
        if (!bytes)
            return fail("The icon is not Base64 text");
        // A text of that length can still decode to 1048578 bytes, two over the limit, so the
        // decoded size is checked as well.
        if (bytes->size() > kMaxIconBytes)
            return fail("The icon is larger than 1 MiB");
        auto size = png_square_size(*bytes);
        if (!size)
            return fail(size.error());
        if (std::find(kProfileIconSizes.begin(), kProfileIconSizes.end(), *size) == kProfileIconSizes.end()
            || images.contains(*size))
            return fail("The icon of " + std::to_string(*size) + " pixels is not one of the sizes "
                + sizes_text() + " (each once)");
        images.emplace(*size, std::move(*bytes));
    }
    // Unknown and repeated sizes were refused above, so what can still be wrong is a missing one.
    for (auto size : kProfileIconSizes) {
        if (!images.contains(size))
            return fail("The icons lack the size of " + std::to_string(size) + " pixels");
    }
    return images;
}

fs::path profile_icon_file(fs::path const& icons, int size, std::string_view name)
{
    auto const side = std::to_string(size);
    return icons / (side + "x" + side) / "apps" / (std::string(name) + ".png");
}

Result<void> write_profile_icons(
    fs::path const& icons, std::string_view name, std::map<int, std::string> const& images)
{
    // Stops at the first failure; the sizes written before it stay in place.
    for (auto const& [size, bytes] : images) {
        auto const file = profile_icon_file(icons, size, name);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return fail(path_text(file.parent_path()) + ": " + error_text(ec));
        if (auto written = write_file_atomically(file, bytes); !written)
            return fail(path_text(file) + ": " + written.error());
    }
    // An icon theme's cache counts only while it is newer than the theme's folder: a newer folder makes
    // the desktop read the folder itself, where the new icons are.
    (void)::utimensat(AT_FDCWD, icons.c_str(), nullptr, 0);
    return {};
}

void remove_profile_icons(fs::path const& icons, std::string_view name)
{
    // Unlinking changes the time of the "apps" folder that held the file, not that of the theme
    // folder above, which is therefore set separately afterwards.
    for (auto size : kProfileIconSizes)
        (void)::unlink(profile_icon_file(icons, size, name).c_str());
    (void)::utimensat(AT_FDCWD, icons.c_str(), nullptr, 0);
}

} // namespace pellora
