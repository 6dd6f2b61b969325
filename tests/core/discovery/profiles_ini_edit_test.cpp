/*
 * Runs a table of cases through a function that takes one profile folder out of the text of a
 * profiles.ini. It works on text alone: relative paths are read against the data folder passed in,
 * and the result is the edited text, or nothing where no profile names the folder.
 */
#include "core/discovery/profiles_ini_edit.h"

#include <gtest/gtest.h>

namespace pellora::discovery_test {
namespace {

namespace fs = std::filesystem;

TEST(ProfilesIniWithout, RemovesTheSectionsNamingTheFolderAndRenumbersTheRest)
{
    fs::path const data = "/h/.config/mozilla/firefox";
    struct Case {
        char const* name;
        std::string_view text;
        fs::path target;
        std::optional<fs::path> replacement;
        std::optional<std::string> edited;
    };
    // An entry with a StoreID is pointed at the replacement if there is one, as a relative path
    // inside the data folder and as an absolute one with IsRelative=0 outside it. Otherwise the
    // section goes and the numbers close up: in the second case Profile0 is removed, so Profile1
    // becomes Profile0 and Profile2 becomes Profile1.
    Case const cases[] = {
        { "middle section, later numbers move down, line ends kept",
            "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=a\r\nPath=a.a\r\n\r\n[Profile1]"
            "\r\n"
            "Name=b\r\nIsRelative=1\r\nPath=b.b\r\n\r\n  [Profile2]  \r\nName=c\r\nPath=c.c\r\n",
            data / "b.b", std::nullopt,
            "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=a\r\nPath=a.a\r\n\r\n  [Profile1] "
            " \r\n"
            "Name=c\r\nPath=c.c\r\n" },
        { "numbers out of file order, an absolute path, the install default",
            "[Profile1]\nName=x\nPath=x.x\n[Profile0]\nName=abs\nIsRelative=0\nPath=/elsewhere/p\n"
            "[Install4F96D1932A9F858E]\nDefault=/elsewhere/p\nLocked=1\n[Profile2]\nPath=z",
            "/elsewhere/p", std::nullopt, "[Profile0]\nName=x\nPath=x.x\n[Profile1]\nPath=z" },
        { "a group's entry follows another member; its install default too",
            "[Profile0]\nName=Work\nIsRelative=1\nPath=fnt.Profile 1\nStoreID=0299ae6c\n\n"
            "[Install1]\nDefault=fnt.Profile 1\n",
            data / "fnt.Profile 1", data / "OKt.Profile 2",
            "[Profile0]\nName=Work\nIsRelative=1\nPath=OKt.Profile 2\nStoreID=0299ae6c\n\n"
            "[Install1]\nDefault=OKt.Profile 2\n" },
        { "a group's entry following a member outside the folder",
            "[Profile0]\nName=Work\nPath=a\nStoreID=1\n", data / "a", fs::path("/other/m"),
            "[Profile0]\nName=Work\nPath=/other/m\nIsRelative=0\nStoreID=1\n" },
        { "without another member the group's entry goes",
            "[Profile0]\nPath=a\nStoreID=1\n[Profile1]\nPath=b\n", data / "a", std::nullopt,
            "[Profile0]\nPath=b\n" },
        { "a plain entry goes even with a replacement", "[Profile0]\nPath=a\n", data / "a", data / "b", "" },
        { "not named: a prefix of the path, another section's key",
            "[Profile0]\nPath=ab\n[General]\nPath=a\n", data / "a", std::nullopt, std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string is a real edit, of a text whose only section went; nullopt means there
        // was nothing to change.
        EXPECT_EQ(profiles_ini_without(c.text, data, c.target, c.replacement), c.edited);
    }
}

} // namespace
} // namespace pellora::discovery_test
