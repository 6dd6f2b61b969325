#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/links/link_handler.h"
#include "platform/link_handler.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The real desktop tool on a home folder of the test's own, as a desktop without a session of its own
// (the generic rules: the user's list of defaults in ~/.config/mimeapps.list).
struct LinkHandler : ::testing::Test {
    test::TempDir home;
    platform::LinkDesktop desktop = test::link_desktop_in(home.path());
    fs::path data = home / ".local/share/pellora";
    fs::path entry = home / ".local/share/applications/pellora-links.desktop";

    std::string handler(char const* scheme)
    {
        return platform::default_link_handler(desktop, scheme).value();
    }
};

TEST_F(LinkHandler, TurningItOnRecordsTheOldHandlersAndTurningItOffPutsThemBack)
{
    home.write(".config/mimeapps.list",
        "[Added Associations]\ntext/html=chromium.desktop;\n\n[Default Applications]\n"
        "x-scheme-handler/http=chromium.desktop\ntext/plain=mousepad.desktop\n");
    auto const https_before = handler("https");
    ASSERT_FALSE(link_handler_enabled(desktop).value());

    ASSERT_TRUE(enable_link_handler(desktop, data, "/opt/My Apps/pel$lora 100%"));
    EXPECT_TRUE(link_handler_enabled(desktop).value());
    EXPECT_EQ(handler("http"), "pellora-links.desktop");
    EXPECT_EQ(handler("https"), "pellora-links.desktop");
    auto const desktop_entry = test::read_file(entry);
    EXPECT_NE(desktop_entry.find("\nExec=\"/opt/My Apps/pel\\\\$lora 100%%\" %u\n"), std::string::npos)
        << desktop_entry;
    EXPECT_NE(
        desktop_entry.find("\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"), std::string::npos);
    auto const record = nlohmann::json::parse(test::read_file(data / "link-handler.json"));
    EXPECT_EQ(record["http"], "chromium.desktop");
    EXPECT_EQ(record["https"], https_before);

    // Turned on twice, the first record still names what was there before Pellora.
    ASSERT_TRUE(enable_link_handler(desktop, data, "/opt/pellora"));
    EXPECT_EQ(nlohmann::json::parse(test::read_file(data / "link-handler.json"))["http"], "chromium.desktop");

    ASSERT_TRUE(disable_link_handler(desktop, data));
    EXPECT_FALSE(link_handler_enabled(desktop).value());
    EXPECT_EQ(handler("http"), "chromium.desktop");
    EXPECT_EQ(handler("https"), https_before);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(data / "link-handler.json"));
    // The user's other choices are as they were.
    auto const list = test::read_file(home / ".config/mimeapps.list");
    EXPECT_NE(list.find("text/plain=mousepad.desktop"), std::string::npos);
    EXPECT_NE(list.find("text/html=chromium.desktop;"), std::string::npos);
}

TEST_F(LinkHandler, AProgramPathThatCannotBeWrittenIntoAnEntryChangesNothing)
{
    auto enabled = enable_link_handler(desktop, data, "/opt/a\nExec=/bin/evil");
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error(),
        "Failed to install the link handler: The program's path cannot be written into a desktop entry: "
        "/opt/a\nExec=/bin/evil");
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(link_handler_enabled(desktop).value());
}

} // namespace
} // namespace pellora
