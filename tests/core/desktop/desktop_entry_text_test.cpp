// Changing a desktop entry a user may have written by hand, key by key, with everything else kept.
#include <gtest/gtest.h>

#include "core/desktop/desktop_entry_text.h"

namespace pellora {
namespace {

TEST(DesktopEntryText, AValueIsWrittenSoThatItReadsBackAsItWas)
{
    struct Case {
        char const* name;
        std::string text;
        std::string written;
    };
    // In the third case the length 7 is given because the text holds a NUL, where the constructor
    // would otherwise stop. The two control characters are dropped first, which makes the space
    // the leading one, so it is written as \s. In the last case the lone byte E9 becomes U+FFFD,
    // three bytes in UTF-8.
    Case const cases[] = {
        { "plain", "Work", "Work" },
        { "a leading space", " Work", "\\sWork" },
        { "a leading space after characters left out", std::string("\x01\0 Work", 7), "\\sWork" },
        { "line breaks, tabs and backslashes", "a\nb\tc\\d\re", "a\\nb\\tc\\\\d\\re" },
        { "ill-formed UTF-8", "caf\xe9", "caf\xef\xbf\xbd" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entry_string(c.text), c.written);
        auto const entry
            = with_entry_value("[Desktop Entry]\nName=x\n", "Desktop Entry", "Name", entry_string(c.text));
        // Compared in written form, since characters that were dropped or replaced cannot come
        // back. A missing key turns into "(none)" and fails as a plain mismatch.
        EXPECT_EQ(entry_string(entry_value(entry, "Desktop Entry", "Name").value_or("(none)")), c.written);
    }
}

TEST(DesktopEntryText, SettingAKeyReplacesItsLineAndDropsItsRepeatsInThatGroupOnly)
{
    // Holds Name twice in the first group, once with spaces around the equals sign, and again in a
    // later group of the same title.
    std::string const entry = "# mine\n"
                              "[Desktop Entry]\n"
                              "Name=Old\n"
                              "Exec=pellora\n"
                              "Name = Again\n"
                              "\n"
                              "[Desktop Action x]\n"
                              "Name=Kept\n"
                              "[Desktop Entry]\n"
                              "Name=Second group\n";
    // The new value takes the place of the first Name line, and "Name = Again" goes.
    EXPECT_EQ(with_entry_value(entry, "Desktop Entry", "Name", "New"),
        "# mine\n[Desktop Entry]\nName=New\nExec=pellora\n\n[Desktop Action x]\nName=Kept\n[Desktop Entry]\n"
        "Name=Second group\n");
    // With nullopt both Name lines of the first group go and nothing replaces them.
    EXPECT_EQ(with_entry_value(entry, "Desktop Entry", "Name", std::nullopt),
        "# mine\n[Desktop Entry]\nExec=pellora\n\n[Desktop Action x]\nName=Kept\n[Desktop Entry]\n"
        "Name=Second group\n");
    // A key the group lacks is added at its end, after the blank line and right before the next
    // header.
    EXPECT_EQ(with_entry_value(entry, "Desktop Entry", "Icon", "pellora"),
        "# mine\n[Desktop Entry]\nName=Old\nExec=pellora\nName = Again\n\nIcon=pellora\n[Desktop Action x]\n"
        "Name=Kept\n[Desktop Entry]\nName=Second group\n");
    // A group that does not exist is not created: the text comes back unchanged.
    EXPECT_EQ(with_entry_value(entry, "Nowhere", "Name", "x"), entry);
}

} // namespace
} // namespace pellora
