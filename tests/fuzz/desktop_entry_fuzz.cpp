// A desktop entry as the user may have written it (their own pellora.desktop, a launcher changed by hand),
// fed any bytes, the first line taken as a value to write: setting a key twice is setting it once, the
// value read back is the one written, removing it leaves no value, and dropping groups twice is dropping
// them once. A written value never holds a raw line break or control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/desktop/desktop_entry_text.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    auto const line_end = input.find('\n');
    auto const text = input.substr(0, line_end);
    std::string_view const entry = line_end == std::string_view::npos ? "" : input.substr(line_end + 1);

    auto const value = pellora::entry_string(text);
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f)
            std::abort();
    }
    constexpr std::string_view group = "Desktop Entry", key = "X-Pellora-Test";
    auto const set = pellora::with_entry_value(entry, group, key, value);
    if (pellora::with_entry_value(set, group, key, value) != set)
        std::abort();
    if (set != entry) {
        // The key was written into the group: it reads back, unescaped, and goes again when removed.
        auto const read = pellora::entry_value(set, group, key);
        if (!read || pellora::entry_string(*read) != value)
            std::abort();
        if (pellora::entry_value(pellora::with_entry_value(set, group, key, std::nullopt), group, key))
            std::abort();
    }
    auto const dropped = pellora::with_groups_replaced(entry, "Desktop Action pellora-", {});
    if (pellora::with_groups_replaced(dropped, "Desktop Action pellora-", {}) != dropped)
        std::abort();
    (void)pellora::entry_list(pellora::entry_value(entry, group, "Actions").value_or(""));
    return 0;
}
