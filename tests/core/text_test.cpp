/*
 * Pins down how the UTF-8 helpers treat control characters, well-formed sequences and broken
 * bytes. The first two tests loop over tables of named cases; the last feeds one mixed string to
 * four functions, so their idea of where a broken piece ends cannot drift apart. Byte strings are
 * split into adjacent literals where the next character is a hex digit, since a \x escape would
 * otherwise swallow it.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include "core/discovery/unicode_lower.h"

namespace pellora {
namespace {

TEST(ShownText, EscapesWhatCouldBreakTheLineOrDriveATerminalAndNothingElse)
{
    struct Case {
        std::string_view name, text, shown;
    };
    Case const cases[] = {
        { "line breaks and a tab", "a\r\nb\tc", "a\\r\\nb\\tc" },
        { "a terminal escape", "\x1b[2J", "\\x1b[2J" },
        { "DEL and another C0 control", "\x7f\x01", "\\x7f\\x01" },
        { "a C1 control (CSI)", "\xC2\x9B", "\\u{9b}" },
        { "a right-to-left override",
            "a\xE2\x80\xAE"
            "b",
            "a\\u{202e}b" },
        { "a line separator", "\xE2\x80\xA8", "\\u{2028}" },
        { "ill-formed bytes",
            "a\xFF"
            "b",
            "a\xEF\xBF\xBD"
            "b" },
        { "letters, backslashes and an escaped text", "/h\xC3\xA9/\\n", "/h\xC3\xA9/\\n" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown_text(c.text), c.shown);
        // Escaping twice must equal escaping once, which is why backslashes pass through
        // untouched: doubling them would turn the \x1b of the second case into \\x1b here.
        EXPECT_EQ(shown_text(shown_text(c.text)), c.shown);
    }
}

TEST(DecodeUtf8, ReadsWellFormedSequencesAndMeasuresIllFormedPrefixes)
{
    struct Case {
        std::string_view name, bytes;
        bool valid;
        // For ill-formed input, how many bytes form one broken piece: E2 82 could still have
        // become a character and counts 2, while E0 9F BF counts 1 because 9F may not follow E0.
        std::size_t length;
        char32_t code; // checked for well-formed sequences only
    };
    Case const cases[] = {
        { "ASCII", "A", true, 1, 0x41 },
        { "two bytes", "\xC3\xA9", true, 2, 0xE9 },
        { "three bytes", "\xE2\x82\xAC", true, 3, 0x20AC },
        { "the last code point", "\xF4\x8F\xBF\xBF", true, 4, 0x10FFFF },
        { "stray continuation byte", "\x80", false, 1, 0 },
        { "overlong two-byte form", "\xC0\xAF", false, 1, 0 },
        { "overlong three-byte form", "\xE0\x9F\xBF", false, 1, 0 },
        { "surrogate", "\xED\xA0\x80", false, 1, 0 },
        { "past U+10FFFF", "\xF4\x90\x80\x80", false, 1, 0 },
        { "cut short at the end", "\xE2\x82", false, 2, 0 },
        { "cut short by the next character",
            "\xF0\x9F\x98"
            "A",
            false, 3, 0 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const decoded = decode_utf8(c.bytes);
        EXPECT_EQ(decoded.valid, c.valid);
        EXPECT_EQ(decoded.length, c.length);
        if (c.valid)
            EXPECT_EQ(decoded.code, c.code);
    }
}

TEST(DecodeUtf8, ItsReadersAgreeOnIllFormedText)
{
    // A cut-short E2 82, a stray 80 and a valid C3 89, between two spaces. Each broken piece
    // becomes one U+FFFD in the lossy text, while trimming and lowercasing keep its bytes.
    std::string_view const text = " \xE2\x82"
                                  "A\x80\xC3\x89 ";
    EXPECT_FALSE(is_valid_utf8(text));
    EXPECT_EQ(lossy_utf8(text),
        " \xEF\xBF\xBD"
        "A\xEF\xBF\xBD\xC3\x89 ");
    EXPECT_EQ(trim(text),
        "\xE2\x82"
        "A\x80\xC3\x89");
    EXPECT_EQ(to_lower_unicode(text),
        " \xE2\x82"
        "a\x80\xC3\xA9 ");
}

} // namespace
} // namespace pellora
