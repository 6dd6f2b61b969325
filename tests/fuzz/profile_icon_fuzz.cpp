// The icons the window hands over for a launcher, fed any bytes: the PNG check reads only within the
// bytes, and whatever it takes is a square of a size it names; the Base64 reader answers the bytes the
// writer wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base64.h"
#include "core/desktop/profile_icons.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const bytes(reinterpret_cast<char const*>(data), size);
    if (auto side = pellora::png_square_size(bytes); side && (*side <= 0 || *side > 65536))
        std::abort();
    if (pellora::decode_base64(pellora::encode_base64(bytes)) != std::string(bytes))
        std::abort();
    if (auto decoded = pellora::decode_base64(bytes); decoded && pellora::encode_base64(*decoded) != bytes)
        std::abort();
    (void)pellora::checked_profile_icons({ std::string(bytes) });
    return 0;
}
