/*
 * Checks that a suggested download name is reduced to a plain file name of limited length.
 */
#include "shell/common/download_name.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(DownloadFileName, KeepsOnlyASafeLastComponent)
{
    struct Case {
        char const* name;
        std::string suggested, saved;
    };
    // The folders are removed first and then leading dots, so ../../.bashrc becomes bashrc. A name
    // with nothing left becomes "download".
    Case const cases[] = {
        { "plain", "images-output.pdf", "images-output.pdf" },
        { "path", "../../.bashrc", "bashrc" },
        { "windows path", "C:\\\\Users\\\\x\\\\a.png", "a.png" },
        { "control characters", "a\nb\x01.pdf", "ab.pdf" },
        { "only dots", "..", "download" },
        { "empty", "", "download" },
        { "unicode kept", "Notizen_für_März.pdf", "Notizen_für_März.pdf" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(download_file_name(c.suggested), c.saved);
    }
}

TEST(DownloadFileName, CutsLongNamesOnACharacterBoundary)
{
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += "ä"; // two bytes each
    auto saved = download_file_name(name);
    // The name is 400 bytes long. 254 bytes are 127 whole characters, while a cut at 255 would
    // split one.
    EXPECT_EQ(saved.size(), 254u);
    EXPECT_EQ(saved, name.substr(0, 254));
}

} // namespace
} // namespace pellora
