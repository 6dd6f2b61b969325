// A profile's user.js, fed any bytes (the first line is taken as the proxy): setting our block twice is
// setting it once, removing it leaves what removing it from the original leaves (but for a final line
// feed), and no result holds more than one block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/managed/firefox_proxy_prefs.h"

namespace {

std::string_view without_final_line_feed(std::string_view text)
{
    return text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
}

// Our begin lines: the marker as a whole line (a carriage return before the line feed allowed).
std::size_t blocks(std::string_view text)
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        auto line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line == pellora::kProxyBlockBegin)
            ++count;
        start = end + 1;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const input(reinterpret_cast<char const*>(data), size);
    auto const line_end = input.find('\n');
    auto const proxy_text = input.substr(0, line_end);
    std::string_view const user_js = line_end == std::string_view::npos ? "" : input.substr(line_end + 1);
    auto proxy = pellora::parse_proxy(proxy_text);
    if (!proxy)
        proxy = pellora::parse_proxy("proxy:8080");
    for (auto const* rule : { "localhost", "*.lan" }) {
        if (pellora::check_bypass_rule(rule))
            proxy->bypass.emplace_back(rule);
    }

    auto const set = pellora::with_proxy_block(user_js, *proxy);
    if (pellora::with_proxy_block(set, *proxy) != set || !pellora::has_proxy_block(set))
        std::abort();
    auto const removed = pellora::with_proxy_block(set, std::nullopt);
    auto const removed_from_original = pellora::with_proxy_block(user_js, std::nullopt);
    if (without_final_line_feed(removed) != without_final_line_feed(removed_from_original))
        std::abort();
    if (blocks(user_js) == 0 && removed_from_original != user_js)
        std::abort();
    if (blocks(set) != 1 || pellora::has_proxy_block(removed_from_original))
        std::abort();
    return 0;
}
