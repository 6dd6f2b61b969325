/*
 * Lower-cases UTF-8 text through a table of runs of capitals. Pure ASCII takes a short way; other
 * text is decoded into a list first, because a capital sigma needs to see the characters on both
 * sides of it. simple_lower searches the table by capital, while has_capital searches it backwards
 * to tell whether a letter has a case at all.
 */
#include "core/discovery/unicode_lower.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "core/text.h"

namespace pellora {

namespace {

// A run covers `first`, `first + step` and so on up to `last`, each mapped by adding `delta`. With
// first 0x100, last 0x104, step 2 and delta 1, 0x102 becomes 0x103, while 0x101 is not part of the
// run.
struct Run {
    char32_t first;
    char32_t last;
    std::uint8_t step;
    std::int32_t delta;
};

// The runs must be sorted by `first` and must not overlap, because simple_lower looks at a single
// candidate.
constexpr Run kRuns[] = {
#include "core/discovery/lowercase_table.inc"
};

std::optional<char32_t> simple_lower(char32_t c)
{
    // Finds the first run that starts after `c`; the one before it is the only run that can hold
    // `c`.
    auto it = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
        [](char32_t value, Run const& run) { return value < run.first; });
    if (it == std::begin(kRuns))
        return std::nullopt;
    auto const& run = *std::prev(it);
    if (c > run.last || (c - run.first) % run.step != 0)
        return std::nullopt;
    // Signed arithmetic, since `delta` may be negative.
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

// Whether some character lower-cases to `c`, that is `c` is a lower-case letter with a capital.
bool has_capital(char32_t c)
{
    for (auto const& run : kRuns) {
        // Undoes the mapping in 64 bits, so a small `c` with a large delta goes below zero instead
        // of wrapping into a run. Every run is tried because the table is not ordered by
        // lower-case letter.
        auto const capital = static_cast<std::int64_t>(c) - run.delta;
        if (capital >= run.first && capital <= run.last && (capital - run.first) % run.step == 0)
            return true;
    }
    return false;
}

// Letters that have a case, close enough for deciding where a word ends.
bool is_cased(char32_t c) { return c == 0x0130 || simple_lower(c) || has_capital(c); }

// Characters that a word may hold without breaking it (apostrophes, dots, combining accents).
bool is_case_ignorable(char32_t c)
{
    return c == 0x27 || c == 0x2E || c == 0x3A || c == 0x5E || c == 0x60 || c == 0xA8 || c == 0xAD
        || c == 0xAF || c == 0xB4 || c == 0xB7 || c == 0xB8 || c == 0x2019 || (c >= 0x0300 && c <= 0x036F);
}

struct Decoded {
    Utf8Char ch;
    std::size_t offset;
};

std::vector<Decoded> decode_all(std::string_view text)
{
    std::vector<Decoded> out;
    // Each step moves by the length just decoded, so decode_utf8 must report at least 1 for
    // malformed bytes too, or the loop would not end.
    for (std::size_t i = 0; i < text.size(); i += out.back().ch.length)
        out.push_back({ decode_utf8(text.substr(i)), i });
    return out;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+03C2 gives 0xC0 | 0x0F and 0x80 | 0x02, the bytes CF 82.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A capital sigma ends a word when a cased letter comes before it and none after it, case-ignorable
// characters in between not counting.
bool ends_word(std::vector<Decoded> const& chars, std::size_t at)
{
    // Returns whether the character settles the question, with the answer in `verdict`. Ignorable
    // characters settle nothing and the search goes on; a malformed byte settles it as not cased.
    auto cased_at = [&](std::size_t i, int& verdict) {
        auto const& ch = chars[i].ch;
        if (!ch.valid)
            return verdict = 0, true;
        if (is_case_ignorable(ch.code))
            return false;
        verdict = is_cased(ch.code) ? 1 : 0;
        return true;
    };
    // Stays 0 when the start of the text is reached, so a sigma standing alone is not final. In
    // "ΟΣ." the letter before is cased and only an ignorable dot follows, so that sigma is final.
    int before = 0;
    for (std::size_t i = at; i-- > 0;) {
        if (cased_at(i, before))
            break;
    }
    if (before != 1)
        return false;
    int after = 0;
    for (std::size_t i = at + 1; i < chars.size(); ++i) {
        if (cased_at(i, after))
            break;
    }
    return after != 1;
}

} // namespace

std::string to_lower_unicode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Plain ASCII, the usual case for paths, needs no decoding.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (char c : text)
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        return out;
    }
    auto const chars = decode_all(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        auto const& ch = chars[i].ch;
        if (!ch.valid) {
            // The offset leads back to the original bytes, which are copied unchanged.
            out.append(text.substr(chars[i].offset, ch.length));
        } else if (ch.code == 0x0130) {
            // Two bytes become three here, so the reserved size is only a starting point.
            out += "i\xCC\x87";
        } else if (ch.code == 0x03A3) {
            // The neighbours are looked up in the decoded input, not in `out`, so their own
            // lower-casing has no influence.
            append_utf8(out, ends_word(chars, i) ? 0x03C2 : 0x03C3);
        } else {
            append_utf8(out, simple_lower(ch.code).value_or(ch.code));
        }
    }
    return out;
}

} // namespace pellora
