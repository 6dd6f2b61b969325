#include "core/managed/uuid.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

#include "core/text.h"

namespace pellora {

Result<std::string> new_uuid_v4()
{
    std::array<std::uint8_t, 16> bytes {};
    // getentropy draws from the kernel's cryptographic source (the getrandom system call on Linux) and
    // only fails when the system has no such source at all.
    if (getentropy(bytes.data(), bytes.size()) != 0)
        return fail(errno_text(errno));
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace pellora
