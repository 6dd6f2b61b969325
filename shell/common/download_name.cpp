/*
 * Reduces a suggested name to a plain file name in one pass, then shortens it if needed.
 */
#include "shell/common/download_name.h"

namespace pellora {

std::string download_file_name(std::string_view suggested)
{
    if (auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos)
        suggested.remove_prefix(slash + 1);
    std::string name;
    for (char c : suggested) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            continue;
        // Tests the name built so far, so dots and spaces behind dropped control characters go as
        // well; later ones stay.
        if (name.empty() && (c == '.' || c == ' '))
            continue;
        name += c;
    }
    constexpr std::size_t kMaxBytes = 255;
    if (name.size() > kMaxBytes) {
        // `name[cut]` is the first byte dropped.
        auto cut = kMaxBytes;
        // Back up over UTF-8 continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name.empty() ? "download" : name;
}

} // namespace pellora
