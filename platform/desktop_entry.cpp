/*
 * Turns a program path into an Exec word in stages: refuse what cannot be written, return a plain
 * word untouched, otherwise quote and then escape. link_exec_line builds on exec_word, which asks
 * is_plain_exec_word; both of these check for UTF-8 first, because the byte test accepts
 * everything from 0x80 up.
 */
#include "platform/desktop_entry.h"

namespace pellora::platform {

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_utf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto const lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            code = lead & 0x07;
        } else {
            // A stray continuation byte, 0xc0 or 0xc1 (overlong forms only), or a lead from 0xf5
            // up.
            return false;
        }
        // Catches a sequence cut off by the end of the text before the loop below would read past
        // it.
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto const next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        // The lead byte cannot rule these out: e0 80 80 decodes to 0, ed a0 80 to the surrogate
        // 0xd800.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff))
            || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

bool is_plain_byte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 || c == '/'
        || c == '.' || c == '_' || c == '-' || c == '+' || c == ',' || c == ':' || c == '@' || c == '=';
}

} // namespace

bool is_plain_exec_word(std::string_view path)
{
    if (path.empty() || !is_utf8(path))
        return false;
    for (unsigned char c : path) {
        if (!is_plain_byte(c))
            return false;
    }
    return true;
}

std::optional<std::string> exec_word(std::string_view path)
{
    if (path.empty() || !is_utf8(path))
        return std::nullopt;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
    }
    if (is_plain_exec_word(path))
        return std::string(path);
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // Runs over the finished quoted text, so the backslashes just added are doubled too: /a$b
    // became "/a\$b" above and becomes "/a\\$b" here.
    std::string escaped;
    for (char c : quoted)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

std::optional<std::string> link_exec_line(std::string_view program)
{
    auto word = exec_word(program);
    if (!word)
        return std::nullopt;
    // Appended after exec_word has doubled the path's own percent signs, so this one stays a field
    // code.
    return *word + " %u";
}

} // namespace pellora::platform
