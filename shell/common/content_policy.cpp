/*
 * Builds the content security policy as an ordered list of directives, then writes it out as
 * header text. The base policy is adapted for each page on a copy that gains the nonce and script
 * hashes, and that copy goes through the same writer.
 */
#include "shell/common/content_policy.h"

#include <random>

namespace pellora {

ContentPolicy base_content_policy(std::string_view stats_origin)
{
    std::vector<std::string> connect = { "'self'" };
    if (!stats_origin.empty())
        connect.emplace_back(stats_origin);
    return { {
        { "default-src", { "'self'" } },
        { "style-src", { "'self'", "'unsafe-inline'" } },
        { "script-src", { "'self'", "'wasm-unsafe-eval'" } },
        { "img-src", { "'self'", "data:", "blob:" } },
        { "font-src", { "'self'", "data:" } },
        { "connect-src", std::move(connect) },
    } };
}

ContentPolicy app_content_policy(StatsConfig const& stats)
{
    // An address without a valid web origin becomes an empty text, which adds nothing to
    // connect-src.
    return base_content_policy(web_origin(stats.server_url).value_or(""));
}

std::string policy_text(ContentPolicy const& policy)
{
    std::string text;
    for (auto const& [name, sources] : policy.directives) {
        if (!text.empty())
            text += "; ";
        text += name;
        for (auto const& source : sources)
            text += " " + source;
    }
    return text;
}

std::string page_policy_text(
    ContentPolicy const& policy, std::string_view nonce, std::vector<std::string> const& script_hashes)
{
    ContentPolicy page = policy;
    auto const nonce_source = "'nonce-" + std::string(nonce) + "'";
    for (auto& [name, sources] : page.directives) {
        // A browser that knows nonces ignores 'unsafe-inline' in a directive that carries one, so
        // inline style blocks on such a page need the nonce.
        if (name == "style-src" || name == "script-src")
            sources.push_back(nonce_source);
        if (name == "script-src") {
            for (auto const& hash : script_hashes)
                sources.push_back("'" + hash + "'");
        }
    }
    return policy_text(page);
}

std::string make_nonce()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::random_device random;
    std::string nonce;
    unsigned bits = 0, value = 0;
    for (int i = 0; i < 16; ++i) {
        value = (value << 8) | (random() & 0xFF);
        bits += 8;
        // Takes six bits at a time from the top of the unread ones. At most 12 bits are unread at
        // once (4 left over plus 8 new), so older bits shifted out of `value` no longer matter.
        while (bits >= 6) {
            bits -= 6;
            nonce += alphabet[(value >> bits) & 63];
        }
    }
    // 16 bytes are 128 bits: 21 characters use 126, and the last 2 are shifted left by 4 to fill
    // the 22nd. The two padding signs make 24.
    if (bits > 0)
        nonce += alphabet[(value << (6 - bits)) & 63];
    return nonce + "==";
}

} // namespace pellora
