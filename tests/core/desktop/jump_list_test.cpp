// The pinned profiles as actions of Pellora's own entry (the menu of its icon in the dock), read by the
// desktop's validator and started through GLib's reader of entries, over a home folder of the test's own.
#include <gtest/gtest.h>

#include "core/desktop/jump_list.h"
#include "core/desktop/profile_desktop_id.h"
#include "platform/run_tool.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

constexpr char kInstalledEntry[] = "[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Pellora\n"
                                   "Exec=pellora\n"
                                   "Icon=pellora\n"
                                   "Terminal=false\n"
                                   "Categories=Utility;\n"
                                   "StartupWMClass=pellora\n";

struct JumpList : ::testing::Test {
    test::TempDir home;
    platform::LinkDesktop desktop = test::link_desktop_in(home.path());
    fs::path base = home.mkdir(".local/share/pellora/profiles");
    fs::path entry = home / ".local/share/applications/pellora.desktop";
    fs::path record = home / "record";

    void SetUp() override
    {
        // The record appears whole, in one rename.
        home.write("programs/My Apps/pellora",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + ".new' && mv '" + record.string()
                + ".new' '" + record.string() + "'\n");
        desktop.program = home / "programs/My Apps/pellora";
        fs::permissions(desktop.program, fs::perms::owner_all, fs::perm_options::add);
        // The installed entry's "pellora", as the system's PATH finds it (GLib takes no entry whose
        // program it cannot find).
        fs::create_directories(home / "bin");
        fs::create_symlink(desktop.program, home / "bin/pellora");
    }

    std::string validated()
    {
        auto ran = platform::run_tool(
            "/usr/bin/desktop-file-validate", { entry.string() }, desktop.tool_environment);
        if (!ran)
            return "(not started)";
        return (ran->status == 0 ? "" : "status " + std::to_string(ran->status) + ": ") + ran->out + ran->err;
    }

    // GLib's list of the entry's actions ("id\tname" a line), or its start of one of them: what the
    // program it started got.
    std::string glib(std::vector<std::string> arguments)
    {
        fs::remove(record);
        arguments.insert(arguments.begin(), entry.string());
        auto environment = desktop.tool_environment;
        environment.emplace_back("PATH", (home / "bin").string() + ":/usr/bin:/bin");
        auto ran = platform::run_tool(PELLORA_ACTION_LAUNCHER, arguments, environment);
        if (!ran || ran->status != 0)
            return "(failed: " + (ran ? ran->err : ran.error().message()) + ")";
        if (arguments.size() == 1)
            return ran->out;
        // GLib starts the action's program and lets it go: its record is there once it has written it.
        if (!test::wait_until([&] { return fs::exists(record); }))
            return "(nothing started)";
        return test::read_file(record);
    }
};

TEST_F(JumpList, ThePinnedProfilesBecomeActionsOfACopyOfTheInstalledEntryThatGoesWithTheLastPin)
{
    home.write("system/applications/pellora.desktop", kInstalledEntry);
    auto const work = home.mkdir(".local/share/pellora/profiles/w1");
    auto const own = home.mkdir(".config/chromium/Profile 1");
    auto const own_id = profile_desktop_id(own, base);

    ASSERT_EQ(
        sync_jump_list(desktop, base, { { work.string(), "Work" }, { own.string(), "Ünïcode; \"quoted\"" } }),
        true);
    EXPECT_EQ(validated(), "") << test::read_file(entry);
    EXPECT_EQ(glib({}), "pellora-profile-w1\tWork\npellora-profile-" + own_id + "\tÜnïcode; \"quoted\"\n");
    EXPECT_EQ(glib({ "pellora-profile-w1" }), "open\nw1\n");
    EXPECT_EQ(glib({ "pellora-profile-" + own_id }), "open\n" + own_id + "\n");
    auto const text = test::read_file(entry);
    EXPECT_TRUE(text.starts_with(kInstalledEntry)) << "the installed entry is kept as it is:\n" << text;
    EXPECT_NE(text.find("\nX-Pellora-Jump-List=true\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=pellora\n"), std::string::npos) << "the entry still starts Pellora itself";

    // Unpinned, renamed, the same again: the actions follow; nothing is written when nothing changed.
    ASSERT_EQ(sync_jump_list(desktop, base, { { own.string(), "Private" } }), true);
    EXPECT_EQ(glib({}), "pellora-profile-" + own_id + "\tPrivate\n");
    EXPECT_EQ(validated(), "");
    EXPECT_EQ(sync_jump_list(desktop, base, { { own.string(), "Private" } }), false);

    // The last pin gone: the copy goes, and the installed entry counts again.
    ASSERT_EQ(sync_jump_list(desktop, base, {}), true);
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(sync_jump_list(desktop, base, {}), false);
    EXPECT_EQ(test::read_file(home / "system/applications/pellora.desktop"), kInstalledEntry);
}

TEST_F(JumpList, TheUsersOwnEntryKeepsItsLinesAndActionsAndIsGivenBackByteForByte)
{
    std::string const users = "# my own entry\n"
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Pellora (mine)\n"
                              "Exec=pellora --verbose\n"
                              "Actions=settings;\n"
                              "\n"
                              "[Desktop Action settings]\n"
                              "Name=Settings\n"
                              "Exec=pellora --settings\n";
    home.write(".local/share/applications/pellora.desktop", users);
    auto const work = home.mkdir(".local/share/pellora/profiles/w1");

    ASSERT_EQ(sync_jump_list(desktop, base, { { work.string(), "Work" } }), true);
    EXPECT_EQ(validated(), "") << test::read_file(entry);
    EXPECT_EQ(glib({}), "settings\tSettings\npellora-profile-w1\tWork\n");
    EXPECT_EQ(glib({ "pellora-profile-w1" }), "open\nw1\n");
    EXPECT_EQ(test::read_file(entry).find("X-Pellora-Jump-List"), std::string::npos) << "it stays the user's";

    ASSERT_EQ(sync_jump_list(desktop, base, {}), true);
    EXPECT_EQ(test::read_file(entry), users);
}

TEST_F(JumpList, WithoutAnInstalledEntryTheCopyStartsThisProgramAndAnUnknownDesktopIsSaidSo)
{
    auto const work = home.mkdir(".local/share/pellora/profiles/w1");
    ASSERT_EQ(
        sync_jump_list(desktop, base, { { work.string(), "Work" }, { work.string(), "Work again" } }), true);
    EXPECT_EQ(validated(), "") << test::read_file(entry);
    EXPECT_EQ(glib({}), "pellora-profile-w1\tWork\n") << "one action per profile";
    EXPECT_NE(test::read_file(entry).find("\nExec=" + desktop.launcher.string() + "\n"), std::string::npos)
        << test::read_file(entry);

    platform::LinkDesktop unknown;
    EXPECT_EQ(sync_jump_list(unknown, base, { { work.string(), "Work" } }).error(),
        "The desktop's folders are not known");
}

} // namespace
} // namespace pellora
