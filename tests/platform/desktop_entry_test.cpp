/*
 * Holds the writing of a program's path into a desktop entry's Exec line to a table of paths, each
 * with its expected word and whether it needs no quotes.
 */
#include <gtest/gtest.h>

#include "platform/desktop_entry.h"

namespace pellora::platform {
namespace {

TEST(DesktopEntry, APathIsWrittenPlainWhenItCanBeAndQuotedByTheRulesWhenNot)
{
    // No word means the path is refused: control characters, bytes that are not UTF-8, or nothing
    // at all.
    struct Case {
        char const* path;
        std::optional<std::string> word;
        bool plain;
    };
    // Escaping happens twice: quoting puts a backslash before a quote, backtick, dollar or
    // backslash, then each backslash is doubled, so one in a path becomes four.
    Case const cases[] = {
        { "/usr/bin/pellora", "/usr/bin/pellora", true },
        { "/opt/p-1.0_beta+x,y:z@h=v/pellora", "/opt/p-1.0_beta+x,y:z@h=v/pellora", true },
        { "/home/zoë/Prögramme/pellora", "/home/zoë/Prögramme/pellora", true },
        { "/opt/My Apps/pellora", R"("/opt/My Apps/pellora")", false },
        { "/opt/100%/pellora", R"("/opt/100%%/pellora")", false },
        { "/opt/say \"hi\"/p", R"("/opt/say \\"hi\\"/p")", false },
        { "/opt/back\\slash/p", R"("/opt/back\\\\slash/p")", false },
        { "/opt/$HOME/p", R"("/opt/\\$HOME/p")", false },
        { "/opt/`id`/p", R"("/opt/\\`id\\`/p")", false },
        { "/opt/it's;a~b#c/p", R"("/opt/it's;a~b#c/p")", false },
        { "/opt/a*b?[c]/p", R"("/opt/a*b?[c]/p")", false },
        { "/opt/a\nExec=/bin/evil", std::nullopt, false },
        { "/opt/tab\there", std::nullopt, false },
        { "/opt/\xff/p", std::nullopt, false },
        { "", std::nullopt, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(exec_word(c.path), c.word);
        EXPECT_EQ(is_plain_exec_word(c.path), c.plain);
    }
    EXPECT_EQ(link_exec_line("/usr/bin/pellora"), "/usr/bin/pellora %u");
}

} // namespace
} // namespace pellora::platform
