/*
 * Checks the function that cleans up a profile name or refuses it with a message. White space is
 * trimmed from both ends first, and the rules then look at what is left. They apply in a fixed
 * order, so a name that breaks several gets the message of the first.
 */
#include "core/profile/profile_name.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(SanitizeProfileName, TrimsUnicodeWhiteSpaceAndKeepsEverythingElse)
{
    struct Case {
        std::string input, output;
    };
    // Only the ends are trimmed: the two blanks in "My  Work" and the tab and line feed inside the
    // later names stay. 255 bytes is the longest name that passes.
    Case const cases[] = {
        { "  Work  ", "Work" },
        { "\xE3\x80\x80\tMy  Work\xC2\xA0\n", "My  Work" }, // ideographic and no-break spaces at the ends
        { "a.b", "a.b" },
        { "tab\tinside", "tab\tinside" },
        { "line\nbreak", "line\nbreak" },
        { std::string(255, 'x'), std::string(255, 'x') },
        { "Caf\xC3\xA9 \xF0\x9F\x99\x82", "Caf\xC3\xA9 \xF0\x9F\x99\x82" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.input);
        auto result = sanitize_profile_name(c.input);
        ASSERT_TRUE(result) << result.error();
        EXPECT_EQ(*result, c.output);
    }
}

TEST(SanitizeProfileName, RejectsWithTheFirstRuleThatFails)
{
    // The limit counts bytes although the message speaks of characters: 100 characters of 3 bytes
    // make 300, which is over 255.
    std::string three_byte_chars;
    for (int i = 0; i < 100; ++i)
        three_byte_chars += "\xE2\x82\xAC"; // 100 characters, 300 bytes
    struct Case {
        char const* name;
        std::string input;
        char const* error;
    };
    // Some inputs break two rules to show which comes first. "a/b:c" is refused for the slash and
    // not the colon, and ".." for its two dots and not for starting with one. "  . a" becomes ".
    // a" by trimming and only then starts with a dot. The NUL case gives its length of 3, since
    // the string would otherwise be just "a".
    Case const cases[] = {
        { "blank", "   ", "Profile name cannot be empty" },
        { "empty", "", "Profile name cannot be empty" },
        { "256 bytes", std::string(256, 'x'), "Profile name is too long (max 255 characters)" },
        { "300 bytes in 100 characters", three_byte_chars, "Profile name is too long (max 255 characters)" },
        { "two dots inside", "a..b", "Profile name contains invalid characters (..  / \\)" },
        { "two dots alone", "..", "Profile name contains invalid characters (..  / \\)" },
        { "slash", "a/b", "Profile name contains invalid characters (..  / \\)" },
        { "backslash", "a\\b", "Profile name contains invalid characters (..  / \\)" },
        { "slash before colon", "a/b:c", "Profile name contains invalid characters (..  / \\)" },
        { "colon", "a:b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "less than", "a<b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "greater than", "a>b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "quote", "a\"b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "bar", "a|b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "question mark", "a?b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "asterisk", "a*b", "Profile name contains invalid characters (< > : \" | ? *)" },
        { "nul", std::string("a\0b", 3), "Profile name contains invalid characters" },
        { "leading dot", ".hidden", "Profile name cannot start with a dot" },
        { "dot blank letter", "  . a", "Profile name cannot start with a dot" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = sanitize_profile_name(c.input);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
    }
}

} // namespace
} // namespace pellora
