/*
 * Checks the conversion between a metadata record and its JSON text without touching a file.
 * Writing can fail on strings that are not UTF-8. Reading is strict about the text as a whole,
 * which must be one object without repeated record members, and passes on the errors for single
 * values.
 */
#include "core/profile/metadata_text.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(MetadataText, ControlCharactersUseShortEscapesOrLowerCaseHex)
{
    ProfileMetadata m;
    // 0x1F is the last control character below the space and gets a hex escape. 0x7F is outside
    // that range and stays as it is.
    m.notes = std::string("\b\f\n\r\t\x1f\x7f", 7);
    auto text = metadata_pretty_text(m);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"notes\": \"\\b\\f\\n\\r\\t\\u001f\x7f\""), std::string::npos) << *text;
}

TEST(MetadataText, ATextThatIsNotUtf8CannotBeWritten)
{
    ProfileMetadata m;
    // The byte 0xFF never occurs in UTF-8. The index in the error counts from 0 within the string.
    m.notes = "\xff";
    auto text = metadata_pretty_text(m);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "invalid UTF-8 byte at index 0: 0xFF");
}

TEST(MetadataText, ReadsWhatItWrites)
{
    ProfileMetadata m;
    m.tags = std::vector<std::string> { "a", "b" };
    // 1.5 has an exact binary form, so comparing the records for equality is sound here.
    m.fingerprint_screen_pixel_ratio = 1.5;
    m.notes = "line\nbreak";
    auto read = parse_metadata_text(*metadata_pretty_text(m));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, m);
}

TEST(MetadataText, RefusesTextsThatAreNotExactlyOneObject)
{
    struct Case {
        char const* name;
        std::string text;
        char const* error;
    };
    // Columns count from 1, so the second brace of "{} {}" is at column 4. Byte positions count
    // from 0: the object fills bytes 0 to 13 and the NUL is byte 14. Its string needs the explicit
    // length of 14 + 1 + 4 = 19, or it would end at the NUL.
    Case const cases[] = {
        { "empty", "",
            "parse error at line 1, column 1: syntax error while parsing value - unexpected end of "
            "input; expected "
            "'[', '{', or a literal" },
        { "brace alone", "{",
            "parse error at line 1, column 2: syntax error while parsing object key - unexpected end of "
            "input; "
            "expected string literal" },
        { "two objects", "{} {}",
            "parse error at line 1, column 4: syntax error while parsing value - unexpected '{'; "
            "expected end of "
            "input" },
        // The reader alone would stop at the NUL as at the end of the text and accept the object.
        { "a NUL and junk after the object", std::string("{\"notes\": \"a\"}\0junk", 19),
            "a NUL character at byte 14" },
        { "member twice, same value", R"({"notes": "a", "emoji": null, "notes": "a"})",
            R"(duplicate member "notes")" },
        { "wrong type", R"({"isPinned": "yes"})",
            R"(invalid value for member "isPinned": expected true or false)" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = parse_metadata_text(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
    }
}

TEST(MetadataText, OnlyRepeatedMembersOfTheRecordItselfFail)
{
    // Unknown members and keys of nested objects are not members of the record.
    auto read = parse_metadata_text(R"( {"x": 1, "x": 2, "extra": {"notes": 1, "notes": 2}, "notes": "n"} )");
    ASSERT_TRUE(read) << read.error();
    // Only the "notes" at the top level reaches the record. The blanks around the object do no
    // harm.
    EXPECT_EQ(read->notes, "n");
}

} // namespace
} // namespace pellora
