#include <gtest/gtest.h>

#include "shell/common/pending_link.h"

namespace pellora {
namespace {

TEST(PendingLink, LinksAndTheirNotesTravelOnTheCommandLineAndBack)
{
    std::vector<PendingLink> const links = { { "https://a.example/", std::nullopt },
        { "https://b.example/", "The rule for b.example could not start Work: Chromium is not installed" },
        { "https://c.example/--x", "" } };
    auto const arguments = link_arguments(links);
    EXPECT_EQ(arguments,
        (std::vector<std::string> { "https://a.example/",
            "--link-note=The rule for b.example could not start Work: Chromium is not installed",
            "https://b.example/", "--link-note=", "https://c.example/--x" }));
    EXPECT_EQ(links_of_arguments(arguments), links);
    // Options of the window among them are not links, and a note belongs to the link right after it.
    EXPECT_EQ(links_of_arguments({ "--automation", "--link-note=n", "--dev", "https://d.example/" }),
        (std::vector<PendingLink> { { "https://d.example/", "n" } }));
}

} // namespace
} // namespace pellora
