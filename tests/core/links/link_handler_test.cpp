#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "core/links/link_handler.h"
#include "platform/link_handler.h"
#include "platform/run_tool.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The real desktop tools (xdg-mime, xdg-open, gio) on a home folder of the test's own, as a desktop without a
// session of its own: the user's list of defaults in ~/.config/mimeapps.list.
struct LinkHandler : ::testing::Test {
    test::TempDir home;
    platform::LinkDesktop desktop = test::link_desktop_in(home.path());
    fs::path data = home / ".local/share/pellora";
    fs::path entry = home / ".local/share/applications/pellora-links.desktop";
    fs::path list = home / ".config/mimeapps.list";
    fs::path record = home / "record";

    std::string handler(char const* scheme)
    {
        return platform::default_link_handler(desktop, scheme).value();
    }

    // A program at `path` that writes the arguments it was started with, one a line, into `record`.
    fs::path recording_program(fs::path const& path)
    {
        fs::create_directories(path.parent_path());
        home.write(fs::relative(path, home.path()).string(),
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n");
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        return path;
    }

    // Runs a desktop tool as a program of the desktop would, and answers what the recording program got.
    // A tool may leave the start to a process of its own and return before the program has run (gio
    // launch does), so what it got is waited for: the program writes its whole record with one printf.
    std::string opened_with(std::vector<std::string> const& command, platform::EnvironmentChanges extra = {})
    {
        fs::remove(record);
        auto environment = desktop.tool_environment;
        environment.insert(environment.end(), extra.begin(), extra.end());
        auto ran = platform::run_tool(command.front(), { command.begin() + 1, command.end() }, environment);
        if (!ran)
            return "(not started: " + ran.error().message() + ")";
        if (ran->status != 0)
            return "(status " + std::to_string(ran->status) + ": " + ran->err + ")";
        std::string got;
        (void)test::wait_until(
            [&] {
                got = test::read_file(record);
                return !got.empty() && got.back() == '\n';
            },
            std::chrono::seconds(20));
        return got;
    }
};

TEST_F(LinkHandler, EveryReaderOfTheEntryStartsAProgramAtAnAwkwardPathOnTheWholeLink)
{
    std::string const link = "https://example.org/a?b=c&d=%20e#f";
    // Generic xdg-open: no desktop named, a screen it is told of, and a fallback browser that fails, so a
    // broken entry can never be hidden by another browser opening the link.
    platform::EnvironmentChanges const generic
        = { { "WAYLAND_DISPLAY", "pellora-test-none" }, { "BROWSER", "/bin/false" } };
    auto desktop_named = [&](char const* name) {
        auto changes = generic;
        changes.emplace_back("XDG_CURRENT_DESKTOP", name);
        return changes;
    };
    char const* const folders[] = { "plain", "My Apps", "100%", "say \"hi\"", "back\\slash", "$HOME", "`id`",
        "it's", "a;b", "Prögramme", "all of $it's \"100%\" `x`;\\ ü" };
    for (auto const* folder : folders) {
        SCOPED_TRACE(folder);
        desktop.program = recording_program(home / "programs" / folder / "pellora");
        ASSERT_TRUE(enable_link_handler(desktop, data)) << enable_link_handler(desktop, data).error();
        EXPECT_EQ(handler("https"), "pellora-links.desktop");
        EXPECT_TRUE(link_handler_state(desktop, data)->enabled);

        EXPECT_EQ(opened_with({ "/usr/bin/xdg-open", link }, generic), link + "\n");
        EXPECT_EQ(opened_with({ "/usr/bin/xdg-open", link }, desktop_named("GNOME")), link + "\n");
        EXPECT_EQ(opened_with({ "/usr/bin/xdg-open", link }, desktop_named("XFCE")), link + "\n");
        EXPECT_EQ(opened_with({ "/usr/bin/gio", "open", link }), link + "\n");
        EXPECT_EQ(opened_with({ "/usr/bin/gio", "launch", entry.string(), link }), link + "\n");

        ASSERT_TRUE(disable_link_handler(desktop, data));
        EXPECT_NE(handler("https"), "pellora-links.desktop");
    }
}

TEST_F(LinkHandler, ThePathGoesIntoTheEntryAsItIsWhenPlainAndThroughTheLauncherWhenNot)
{
    desktop.program = recording_program(home / "programs/plain/pellora");
    ASSERT_TRUE(enable_link_handler(desktop, data));
    EXPECT_NE(test::read_file(entry).find("\nExec=" + desktop.program.string() + " %u\n"), std::string::npos)
        << test::read_file(entry);
    EXPECT_FALSE(fs::is_symlink(desktop.launcher));

    desktop.program = recording_program(home / "programs/My Apps/pellora");
    ASSERT_TRUE(enable_link_handler(desktop, data));
    EXPECT_NE(
        test::read_file(entry).find("\nExec=" + desktop.launcher.string() + " %u\n"), std::string::npos);
    EXPECT_EQ(fs::read_symlink(desktop.launcher), desktop.program);

    ASSERT_TRUE(disable_link_handler(desktop, data));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(fs::is_symlink(desktop.launcher));
}

TEST_F(LinkHandler, TurningItOffGivesBackTheOldHandlersAndTheListByteForByte)
{
    // Another browser's entry in the user's own folder, listed in the folder's cache as the desktop makes
    // it: the generic rules read that cache right after the lists.
    home.write(".local/share/applications/other-browser.desktop",
        "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %u\n"
        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    ASSERT_EQ(platform::run_tool("/usr/bin/update-desktop-database",
                  { (home / ".local/share/applications").string() }, desktop.tool_environment)
                  ->status,
        0);
    std::string const before = "# mine\r\n[Added Associations]\ntext/html=chromium.desktop;\n\n"
                               "[Default Applications]\nx-scheme-handler/https=firefox-esr.desktop\n"
                               "text/plain=mousepad.desktop\n";
    home.write(".config/mimeapps.list", before);
    ASSERT_EQ(handler("https"), "firefox-esr.desktop");
    ASSERT_EQ(handler("http"), "other-browser.desktop");
    auto const cache_before = test::read_file(home / ".local/share/applications/mimeinfo.cache");

    desktop.program = recording_program(home / "programs/pellora");
    auto enabled = enable_link_handler(desktop, data);
    ASSERT_TRUE(enabled) << enabled.error();
    auto state = link_handler_state(desktop, data);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, (LinkHandlerState { true, "pellora-links.desktop", "firefox-esr.desktop" }));
    auto const recorded = nlohmann::json::parse(test::read_file(data / "link-handler.json"));
    EXPECT_EQ(recorded["http"], "other-browser.desktop");
    EXPECT_EQ(recorded["https"], "firefox-esr.desktop");
    // Turned on twice, the record still names what was there before Pellora.
    ASSERT_TRUE(enable_link_handler(desktop, data));
    EXPECT_EQ(
        nlohmann::json::parse(test::read_file(data / "link-handler.json"))["https"], "firefox-esr.desktop");

    ASSERT_TRUE(disable_link_handler(desktop, data));
    EXPECT_EQ(handler("https"), "firefox-esr.desktop");
    EXPECT_EQ(handler("http"), "other-browser.desktop");
    EXPECT_EQ(test::read_file(list), before);
    EXPECT_EQ(test::read_file(home / ".local/share/applications/mimeinfo.cache"), cache_before);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(data / "link-handler.json"));
    EXPECT_FALSE(link_handler_state(desktop, data)->enabled);
}

TEST_F(LinkHandler, AListKeptElsewhereBehindALinkIsEditedThroughItWithItsModeAndTheUsersLaterLines)
{
    auto const target = home.write("dotfiles/mimeapps.list",
        "[Default "
        "Applications]\nx-scheme-handler/http=chromium.desktop\nx-scheme-handler/https=chromium.desktop\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(list.parent_path());
    fs::create_symlink("../dotfiles/mimeapps.list", list);

    desktop.program = recording_program(home / "programs/pellora");
    ASSERT_TRUE(enable_link_handler(desktop, data));
    EXPECT_TRUE(fs::is_symlink(list));
    EXPECT_EQ(
        fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(handler("http"), "pellora-links.desktop");

    // The user adds a line while Pellora has the links: it stays when they are given back.
    auto edited = test::read_file(target);
    edited.insert(edited.find('\n') + 1, "text/plain=mousepad.desktop\n");
    home.write("dotfiles/mimeapps.list", edited);
    ASSERT_TRUE(disable_link_handler(desktop, data));
    EXPECT_TRUE(fs::is_symlink(list));
    EXPECT_EQ(
        fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::read_file(target),
        "[Default Applications]\ntext/plain=mousepad.desktop\nx-scheme-handler/http=chromium.desktop\n"
        "x-scheme-handler/https=chromium.desktop\n");
    EXPECT_EQ(handler("https"), "chromium.desktop");
}

TEST_F(LinkHandler, ADesktopsOwnListThatNamesADefaultIsChangedAndGivenBackToo)
{
    // A GNOME session reads gnome-mimeapps.list before mimeapps.list; the desktop's tool does the same.
    desktop.desktop_lists = { home / ".config/gnome-mimeapps.list" };
    for (auto& [name, value] : desktop.tool_environment) {
        if (name == "XDG_CURRENT_DESKTOP")
            value = "GNOME";
    }
    std::string const gnome = "[Default Applications]\nx-scheme-handler/https=firefox-esr.desktop\n";
    home.write(".config/gnome-mimeapps.list", gnome);
    ASSERT_EQ(handler("https"), "firefox-esr.desktop");

    desktop.program = recording_program(home / "programs/pellora");
    auto enabled = enable_link_handler(desktop, data);
    ASSERT_TRUE(enabled) << enabled.error();
    EXPECT_EQ(handler("https"), "pellora-links.desktop");
    EXPECT_NE(test::read_file(home / ".config/gnome-mimeapps.list").find("https=pellora-links.desktop"),
        std::string::npos);

    ASSERT_TRUE(disable_link_handler(desktop, data));
    EXPECT_EQ(test::read_file(home / ".config/gnome-mimeapps.list"), gnome);
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(handler("https"), "firefox-esr.desktop");
}

TEST_F(LinkHandler, TurningItOffAfterAnOlderRecordStillTakesPelloraOutAndGivesTheLinksBack)
{
    // What an earlier Pellora left: its default in the list, a record of handlers only.
    desktop.program = recording_program(home / "programs/pellora");
    ASSERT_TRUE(platform::install_link_entry(desktop));
    home.write(".config/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/http=pellora-links.desktop\n"
        "x-scheme-handler/https=pellora-links.desktop\n");
    home.write(".local/share/pellora/link-handler.json",
        R"({"http": "firefox-esr.desktop", "https": "firefox-esr.desktop"})");
    ASSERT_EQ(handler("https"), "pellora-links.desktop");

    ASSERT_TRUE(disable_link_handler(desktop, data));
    EXPECT_EQ(handler("http"), "firefox-esr.desktop");
    EXPECT_EQ(handler("https"), "firefox-esr.desktop");
    EXPECT_EQ(test::read_file(list).find("pellora-links"), std::string::npos) << test::read_file(list);
}

TEST_F(LinkHandler, AProgramPathThatCannotBeWrittenIntoAnEntryChangesNothing)
{
    desktop.program = "/opt/a\nExec=/bin/evil";
    auto enabled = enable_link_handler(desktop, data);
    ASSERT_FALSE(enabled);
    EXPECT_EQ(enabled.error(),
        "Failed to install the link handler: The program's path cannot be written into a desktop entry: "
        "/opt/a\nExec=/bin/evil");
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(list));
    EXPECT_FALSE(link_handler_state(desktop, data)->enabled);

    // Quoted by the rules, the path reaches GLib and KDE but not the generic rules, which the desktop's
    // own tool follows: turning it on fails, says why, and leaves nothing behind.
    desktop.program = recording_program(home / "programs/My Apps/pellora");
    desktop.launcher = home / "data folder/bin/pellora";
    enabled = enable_link_handler(desktop, data);
    ASSERT_FALSE(enabled);
    EXPECT_NE(enabled.error().find("the desktop still opens http links with"), std::string::npos)
        << enabled.error();
    EXPECT_NE(
        enabled.error().find("cannot start a program from: " + desktop.program.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(test::read_file(list), "");
    EXPECT_FALSE(fs::exists(data / "link-handler.json"));
}

} // namespace
} // namespace pellora
