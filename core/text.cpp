/*
 * Decodes UTF-8 and formats paths, errors and times as text. Validation, replacement, escaping,
 * trimming and splitting all step through their input with decode_utf8 and advance by the length
 * it returns, which is at least 1, so their loops end. Trimming and splitting share one
 * classifying walk and return views into their argument, whose bytes must outlive the result.
 */
#include "core/text.h"

#include <cstdio>
#include <ctime>

namespace pellora {

Utf8Char decode_utf8(std::string_view bytes)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative and
    // miss their ranges.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char const lead = byte(0);
    if (lead < 0x80)
        return { lead, 1, true };
    // Well-formed sequences as Unicode's table 3-7 lists them: the second byte's range depends on the lead,
    // which rules out overlong forms, surrogates and values past U+10FFFF.
    std::size_t need;
    char32_t code;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Bytes 80 to C1 and F5 to FF start no well-formed sequence, so one is consumed alone.
        return { lead, 1, false };
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= bytes.size())
            return { lead, i, false };
        unsigned char const c = byte(i);
        // The offending byte is not counted, so the next decode starts at it: E2 41 gives length 1
        // and then a plain A, while E2 82 41 gives length 2.
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return { lead, i, false };
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        code = (code << 6) | (c & 0x3F);
    }
    return { code, need + 1, true };
}

namespace {

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

// Calls `visit(offset, length, is_space)` for every character of the text; ill-formed bytes are never
// space.
template <class Visit> void for_each_char(std::string_view text, Visit&& visit)
{
    for (std::size_t i = 0; i < text.size();) {
        auto const c = decode_utf8(text.substr(i));
        // An ill-formed result carries its lead byte as code, so without the valid test a stray
        // 0x85 or 0xA0 would count as white space.
        visit(i, c.length, c.valid && is_white_space(c.code));
        i += c.length;
    }
}

} // namespace

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        auto const c = decode_utf8(bytes.substr(i));
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

std::string lossy_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto const c = decode_utf8(bytes.substr(i));
        if (c.valid)
            out.append(bytes.substr(i, c.length));
        else
            out += "\xEF\xBF\xBD";
        i += c.length;
    }
    return out;
}

namespace {

// The characters shown_text writes as escapes, beyond the C0 controls and DEL.
bool is_invisible_control(char32_t code)
{
    return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 || code == 0x200E
        || code == 0x200F || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)
        || code == 0x061C;
}

} // namespace

std::string shown_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char escape[16];
    for (std::size_t i = 0; i < text.size();) {
        auto const c = decode_utf8(text.substr(i));
        // Must come before the tests on code, which is only the lead byte here: a stray 0x85 would
        // otherwise be shown as the control character U+0085.
        if (!c.valid) {
            out += "\xEF\xBF\xBD";
        } else if (c.code == '\n') {
            out += "\\n";
        } else if (c.code == '\r') {
            out += "\\r";
        } else if (c.code == '\t') {
            out += "\\t";
        } else if (c.code < 0x20 || c.code == 0x7F) {
            // Newline, carriage return and tab are below 0x20 too, so their branches have to come
            // first; 0x1B ends up here as \x1b.
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c.code));
            out += escape;
        } else if (is_invisible_control(c.code)) {
            std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(c.code));
            out += escape;
        } else {
            out.append(text.substr(i, c.length));
        }
        i += c.length;
    }
    return out;
}

std::string path_text(std::filesystem::path const& path) { return lossy_utf8(path.native()); }

std::string errno_text(int error) { return std::system_category().message(error); }

std::string error_text(std::error_code const& error) { return error.message(); }

std::string rfc3339_utc(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    auto const since_epoch = time.time_since_epoch();
    auto seconds = duration_cast<std::chrono::seconds>(since_epoch);
    auto nanos = duration_cast<nanoseconds>(since_epoch - seconds).count();
    // duration_cast truncates toward zero, so a time before 1970 leaves a negative remainder.
    // Borrowing one second fixes it: -0.25 s gives 0 s and -250,000,000 ns, which becomes -1 s and
    // 750,000,000 ns, written 1969-12-31T23:59:59.750+00:00.
    if (nanos < 0) {
        nanos += 1'000'000'000;
        seconds -= std::chrono::seconds(1);
    }
    std::time_t const t = static_cast<std::time_t>(seconds.count());
    std::tm tm {};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string out = buf;
    if (nanos != 0) {
        char frac[16];
        // The coarsest unit that loses nothing wins: 500,000,000 ns gives .500, 1,500,000 ns gives
        // .001500 and 1 ns gives .000000001.
        if (nanos % 1'000'000 == 0)
            std::snprintf(frac, sizeof frac, ".%03lld", static_cast<long long>(nanos / 1'000'000));
        else if (nanos % 1000 == 0)
            std::snprintf(frac, sizeof frac, ".%06lld", static_cast<long long>(nanos / 1000));
        else
            std::snprintf(frac, sizeof frac, ".%09lld", static_cast<long long>(nanos));
        out += frac;
    }
    return out + "+00:00";
}

std::string rfc3339_now() { return rfc3339_utc(std::chrono::system_clock::now()); }

std::string_view trim(std::string_view text)
{
    // These starting values cross over, so empty or all-space text leaves begin >= end and yields
    // an empty view. For two spaces, "ab" and a space, begin becomes 2 and end 4.
    std::size_t begin = text.size(), end = 0;
    for_each_char(text, [&](std::size_t offset, std::size_t length, bool space) {
        if (space)
            return;
        begin = std::min(begin, offset);
        end = offset + length;
    });
    return begin >= end ? std::string_view {} : text.substr(begin, end - begin);
}

std::vector<std::string_view> split_whitespace(std::string_view text)
{
    std::vector<std::string_view> pieces;
    // npos means no piece is open; a run of several spaces therefore closes a piece once and adds
    // no empty ones.
    std::size_t start = std::string_view::npos;
    for_each_char(text, [&](std::size_t offset, std::size_t, bool space) {
        if (space && start != std::string_view::npos) {
            pieces.push_back(text.substr(start, offset - start));
            start = std::string_view::npos;
        } else if (!space && start == std::string_view::npos) {
            start = offset;
        }
    });
    // A piece that reaches the end of the text has no space after it to close it.
    if (start != std::string_view::npos)
        pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace pellora
