/*
 * Checks the text functions for mimeapps.list, which take the file's content as a string and
 * return a new string or a value, without touching the disk. One table drives with_mimeapps_value
 * through setting and removing a key and compares the complete output. The second test reads
 * values, looks for groups and converts between a semicolon-separated value and a list of ids.
 */
#include <gtest/gtest.h>

#include "core/links/mimeapps_list.h"

namespace pellora {
namespace {

// The key may stand in several groups at once, so the cases put it in others too and expect only
// the default group to change.
constexpr char kType[] = "x-scheme-handler/https";

TEST(MimeappsList, SettingOrRemovingOneValueKeepsEveryOtherLineByteForByte)
{
    // A value of nullopt asks for removal. The flag drop_empty_group decides whether a group that
    // loses its last line goes as well.
    struct Case {
        char const* name;
        std::string text;
        std::optional<std::string> value;
        bool drop_empty_group;
        std::string expected;
    };
    // Setting keeps the first line with the key, rewrites it without blanks around the equals sign
    // and drops later duplicates, while the CRLF endings stay. A text without a final line feed
    // gets one before a new group is added, but is returned unchanged when there is nothing to
    // remove. A comment counts as content, so its group is not dropped.
    Case const cases[] = {
        { "into an empty file", "", "p.desktop", false,
            "[Default Applications]\nx-scheme-handler/https=p.desktop\n" },
        { "a group added after a blank line", "[Added Associations]\ntext/html=a.desktop;", "p.desktop",
            false,
            "[Added Associations]\ntext/html=a.desktop;\n\n[Default "
            "Applications]\nx-scheme-handler/https=p.desktop\n" },
        { "after the group's last entry, before its blank line",
            "# mine\n[Default Applications]\ntext/plain=m.desktop\n\n[Other]\nx=y\n", "p.desktop", false,
            "# mine\n[Default "
            "Applications]\ntext/plain=m.desktop\nx-scheme-handler/https=p.desktop\n\n[Other]\nx=y\n" },
        { "a value replaced, blanks and a duplicate gone",
            "[Default Applications]\r\nx-scheme-handler/https = "
            "a.desktop\r\nz=1\r\nx-scheme-handler/https=b.desktop\r\n",
            "p.desktop", false, "[Default Applications]\r\nx-scheme-handler/https=p.desktop\r\nz=1\r\n" },
        { "a key of another group untouched", "[Added Associations]\nx-scheme-handler/https=a.desktop;\n",
            "p.desktop", false,
            "[Added Associations]\nx-scheme-handler/https=a.desktop;\n\n[Default "
            "Applications]\nx-scheme-handler/https=p.desktop\n" },
        { "removed from every such group",
            "[Default Applications]\nx-scheme-handler/https=p.desktop\nk=v\n[Default "
            "Applications]\nx-scheme-handler/https=q\n",
            std::nullopt, false, "[Default Applications]\nk=v\n[Default Applications]\n" },
        { "a group left empty goes with its blank line when asked",
            "[A]\nk=v\n\n[Default Applications]\nx-scheme-handler/https=p.desktop\n", std::nullopt, true,
            "[A]\nk=v\n" },
        { "a group with a comment stays",
            "[Default Applications]\n# keep\nx-scheme-handler/https=p.desktop\n", std::nullopt, true,
            "[Default Applications]\n# keep\n" },
        { "nothing to remove", "[A]\r\nk=v", std::nullopt, true, "[A]\r\nk=v" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole text makes a change to an unrelated line or line ending fail too.
        EXPECT_EQ(with_mimeapps_value(c.text, kDefaultApplications, kType, c.value, c.drop_empty_group),
            c.expected);
    }
}

TEST(MimeappsList, ReadsTheFirstValueOfTheGroupAndItsIds)
{
    // The wanted line is surrounded by decoys: the same key in another group, in a comment and in
    // a later duplicate. It is also indented and has blanks around its equals sign.
    std::string const text = "[Added Associations]\nx-scheme-handler/https=x.desktop\n"
                             "[Default Applications]\n# x-scheme-handler/https=no\n  x-scheme-handler/https "
                             "=  a.desktop;b.desktop;  \n"
                             "x-scheme-handler/https=c.desktop\n";
    // Outer blanks are trimmed but the closing semicolon belongs to the value. The later c.desktop
    // is ignored.
    EXPECT_EQ(mimeapps_value(text, kDefaultApplications, kType), "a.desktop;b.desktop;");
    EXPECT_EQ(mimeapps_value(text, kDefaultApplications, "text/plain"), std::nullopt);
    EXPECT_TRUE(has_mimeapps_group(text, kAddedAssociations));
    EXPECT_FALSE(has_mimeapps_group(text, "Removed Associations"));
    // The empty piece between two semicolons and the one after the last are dropped, and each id
    // is trimmed.
    EXPECT_EQ(
        mimeapps_ids(" a.desktop;;b.desktop ; "), (std::vector<std::string> { "a.desktop", "b.desktop" }));
    // Writing ends the last id with a semicolon too, which gives the same form as the value read
    // above.
    EXPECT_EQ(mimeapps_value_of({ "a.desktop", "b.desktop" }), "a.desktop;b.desktop;");
}

} // namespace
} // namespace pellora
