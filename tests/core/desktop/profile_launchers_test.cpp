// A profile's launcher among the desktop's applications, read by the desktop's own tools (the entry
// validator, GLib's launcher) over a home folder of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/base64.h"
#include "core/desktop/profile_desktop_id.h"
#include "core/desktop/profile_icons.h"
#include "core/desktop/profile_launchers.h"
#include "platform/run_tool.h"
#include "tests/support/core_app.h"
#include "tests/support/png_image.h"
#include "tests/support/recording_browser.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A vector copy of the product's own size list, so the default of add() and the loops over the
// icon files follow that list. The error texts in the refusal test spell the sizes out by hand.
std::vector<int> const kSizes(kProfileIconSizes.begin(), kProfileIconSizes.end());

// Members are initialised in the order written and build on one another: home lies in root, the
// browser's program in root/bin, and the app takes both. Reordering them would use a member before
// it exists.
struct ProfileLaunchers : ::testing::Test {
    test::TempDir root;
    fs::path home = root.mkdir("home");
    test::RecordingBrowser browser { root / "bin" };
    test::CoreApp app { test::folders_in(home),
        { { "chromium", "Chromium", "globe", { browser.program() } },
            { "firefox", "Firefox", "firefox", { browser.program() } } } };
    // A reference into the running app's context, so a test that assigns desktop.program changes
    // which program the entries written afterwards start.
    platform::LinkDesktop& desktop = app.context().link_desktop;
    fs::path applications = home / ".local/share/applications";
    fs::path icons = home / ".local/share/icons/hicolor";
    // The recording programs share this one file, so it holds the arguments of the latest start.
    fs::path record = root / "record";

    // A program at `path` that writes the arguments it was started with, one a line, into `record`.
    fs::path recording_program(fs::path const& path)
    {
        // The script's path is made relative because root.write is given names below the root.
        // printf repeats its format for each argument, so a start with "open" and "x" leaves
        // "open\nx\n". The record's path stands in single quotes, so it must hold no single quote
        // itself.
        root.write(fs::relative(path, root.path()).string(),
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n");
        // The owner's execute bit is what lets the script be started; add leaves the other
        // permission bits as they are.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        return path;
    }

    // Fails with EXPECT because gtest's ASSERT macros work only in functions that return void. The
    // empty object lets the helper still return a value.
    json made(std::string const& name)
    {
        auto profile = app.call("create_profile", { { "browser", "chromium" }, { "name", name } });
        EXPECT_TRUE(profile) << profile.error();
        return profile ? *profile : json::object();
    }

    // Hands back the raw result, so a test can check the error text as well as the answer. By
    // default it sends one valid icon per size.
    Result<json> add(std::string const& path, std::string const& name, std::vector<int> const& sizes = kSizes)
    {
        return app.call("add_profile_launcher",
            { { "path", path }, { "name", name }, { "icons", test::launcher_icons(sizes) } });
    }

    fs::path entry(std::string const& id) const
    {
        return applications / ("pellora-profile-" + id + ".desktop");
    }

    // What the desktop's tool said about the entry: "" when it is valid and the validator has no remark.
    std::string validated(fs::path const& file)
    {
        auto ran = platform::run_tool(
            "/usr/bin/desktop-file-validate", { file.string() }, desktop.tool_environment);
        // A tool that cannot be started gives a text in parentheses, which differs from the
        // expected "", so a missing validator fails the test and does not pass unnoticed.
        if (!ran)
            return "(not started: " + ran.error().message() + ")";
        // The output is appended even at status 0, so a mere hint about an otherwise valid entry
        // also makes the text differ from "".
        return (ran->status == 0 ? "" : "status " + std::to_string(ran->status) + ": ") + ran->out + ran->err;
    }

    // Starts the entry through GLib as a desktop does, with the links given, and answers the arguments
    // the recording program got.
    std::string launched(fs::path const& file, Names const& links = {})
    {
        // Without this, a start that ran nothing would be answered with the arguments of the start
        // before it.
        fs::remove(record);
        Names arguments = { "launch", file.string() };
        arguments.insert(arguments.end(), links.begin(), links.end());
        auto ran = platform::run_tool("/usr/bin/gio", arguments, desktop.tool_environment);
        if (!ran)
            return "(not started: " + ran.error().message() + ")";
        if (ran->status != 0)
            return "(status " + std::to_string(ran->status) + ": " + ran->err + ")";
        return test::read_file(record);
    }
};

TEST_F(ProfileLaunchers, AnEntryPerProfileIsValidHasItsIconsAndStartsItThroughPelloraWithOrWithoutALink)
{
    auto const work = made("Work");
    std::string const id = work["id"];
    // A discovered profile, named with what an entry must escape.
    auto const discovered = root.mkdir("home/.config/chromium/Profile 1");
    // A leading space, a backslash, a line break, a tab, a control character and a letter outside
    // ASCII in one name. The space after \x01 also ends the hex escape, which would otherwise take
    // in any hex digits that follow.
    std::string const odd_name = " Private\\Stuff\nline two\t\x01 ü";
    // The three program paths are a plain one, one with a space, and one with quotes, a percent
    // sign, a dollar sign, a semicolon and a backslash, characters that mean something to a shell
    // or to the Exec line of an entry. Both launchers are added again in each round, over the
    // entries of the round before.
    for (auto const* folder : { "plain/pellora", "My Apps/pellora", "it's \"100%\" $x;\\ ü/pellora" }) {
        SCOPED_TRACE(folder);
        desktop.program = recording_program(root / "programs" / folder);
        auto added = add(work["path"], "Work");
        ASSERT_TRUE(added) << added.error();
        EXPECT_EQ((*added)["id"], id);
        EXPECT_EQ((*added)["name"], "Work");
        auto other = add(discovered.string(), odd_name);
        ASSERT_TRUE(other) << other.error();
        std::string const other_id = (*other)["id"];
        // The created profile keeps the id it was given, while this folder outside the library
        // gets an id that is_derived_desktop_id must recognise.
        EXPECT_TRUE(is_derived_desktop_id(other_id)) << other_id;

        for (auto const& [profile, file] :
            { std::pair { id, entry(id) }, std::pair { other_id, entry(other_id) } }) {
            EXPECT_EQ(validated(file), "") << test::read_file(file);
            auto const text = test::read_file(file);
            // The line breaks around the key make the match cover a whole line, so a longer value
            // that merely begins with this id does not pass.
            EXPECT_NE(text.find("\nStartupWMClass=pellora-profile-" + profile + "\n"), std::string::npos)
                << text;
            EXPECT_NE(text.find("\nIcon=pellora-profile-" + profile + "\n"), std::string::npos) << text;
            for (auto size : kSizes) {
                auto const icon = profile_icon_file(icons, size, "pellora-profile-" + profile);
                EXPECT_EQ(test::read_file(icon), test::png_image(size, size)) << icon;
            }
            // Without a link the program gets exactly two arguments. An empty third one would show
            // as an extra line break here.
            EXPECT_EQ(launched(file), "open\n" + profile + "\n");
            // The link holds characters that a shell or the percent codes of an Exec line could
            // change. It has to arrive as one argument, with %20 neither decoded nor dropped.
            std::string const link = "https://example.org/a?b=c&d=%20e#f";
            EXPECT_EQ(launched(file, { link }), "open\n" + profile + "\n" + link + "\n");
        }
        // The leading space becomes \s, the backslash is doubled, the line break becomes \n and
        // the tab \t, while the control character is dropped. The space before ü stays a plain
        // one, since it does not lead the value.
        EXPECT_NE(test::read_file(entry(other_id)).find("\nName=\\sPrivate\\\\Stuff\\nline two\\t ü\n"),
            std::string::npos)
            << test::read_file(entry(other_id));
    }
    auto listed = app.call("list_profile_launchers");
    ASSERT_TRUE(listed) << listed.error();
    // Three rounds added two launchers each, yet two are listed: adding a profile again replaces
    // its entry.
    EXPECT_EQ(listed->size(), 2u);
}

TEST_F(ProfileLaunchers, TheIdOfTheEntryStartsThatVeryProfile)
{
    auto const work = made("Work");
    // A second managed profile, so that picking the right one by id means something; a start of it
    // would show as an extra row below.
    made("Home");
    auto const discovered = root.mkdir("home/src/Other");
    root.write("home/src/Other/Preferences", "{}");
    // The folder under src becomes known to the app through this added source, so that open_url
    // can find it by an id worked out from its path.
    ASSERT_TRUE(app.call("add_source", { { "path", (home / "src").string() } }));
    auto const ids = Names { profile_desktop_id(work["path"].get<std::string>(), app.folders().profiles_base),
        profile_desktop_id(discovered, app.folders().profiles_base) };
    // For a profile in the library the id worked out from its folder is the id it was created
    // with.
    EXPECT_EQ(ids[0], work["id"]);
    for (auto const& id : ids) {
        auto opened = app.call("open_url", { { "profile", id }, { "url", nullptr } });
        ASSERT_TRUE(opened) << id << ": " << opened.error();
    }
    auto starts = browser.starts();
    // Sorting makes the comparison independent of the order in which the starts were recorded. The
    // created profile comes first because its path goes on with "/.local" after the home folder,
    // and "." sorts before the "s" of "/src".
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts,
        (std::vector<Names> {
            { "--user-data-dir=" + work["path"].get<std::string>(), "--no-first-run",
                "--no-default-browser-check", "--class=pellora-profile-" + ids[0] },
            { "--user-data-dir=" + discovered.string(), "--no-first-run", "--no-default-browser-check",
                "--class=pellora-profile-" + ids[1] },
        }));
    EXPECT_EQ(app.call("open_url", { { "profile", "d0123456789abcdef" }, { "url", nullptr } }).error(),
        "No profile is named or has the id \"d0123456789abcdef\"");
}

TEST_F(ProfileLaunchers, TheEntryFollowsRenamesAndGoesWithTheProfileOrWhenRemoved)
{
    desktop.program = recording_program(root / "programs/My Apps/pellora");
    auto const work = made("Work");
    auto const doomed = made("Doomed");
    auto const gone = root.mkdir("home/gone/Default");
    std::string const id = work["id"];
    for (auto const& [path, name] : { std::pair { work["path"].get<std::string>(), "Work" },
             std::pair { doomed["path"].get<std::string>(), "Doomed" }, std::pair { gone.string(), "Gone" } })
        ASSERT_TRUE(add(path, name)) << name;
    // The base is left empty: this folder lies outside the profiles library, so its id must be the
    // same as the one the app gave its entry.
    auto const gone_id = profile_desktop_id(gone, {});
    ASSERT_TRUE(fs::is_symlink(desktop.launcher)) << "an awkward path is started through the launcher link";

    // The window lists its profiles after a rename: the entry takes the new name; one whose folder went
    // meanwhile goes with its icons.
    fs::remove_all(gone);
    auto synced = app.call("sync_profile_launchers",
        { { "paths", { work["path"], doomed["path"] } }, { "names", { "Büro", "Doomed" } } });
    ASSERT_TRUE(synced) << synced.error();
    // Of the three launchers added, the one whose folder was deleted is no longer in the answer.
    EXPECT_EQ(synced->size(), 2u);
    EXPECT_NE(test::read_file(entry(id)).find("\nName=Büro\n"), std::string::npos)
        << test::read_file(entry(id));
    EXPECT_EQ(validated(entry(id)), "");
    EXPECT_FALSE(fs::exists(entry(gone_id)));
    EXPECT_FALSE(fs::exists(profile_icon_file(icons, 48, "pellora-profile-" + gone_id)));
    // A folder listed through a link is the launcher's folder.
    auto const link = root.symlink(work["path"].get<std::string>(), "home/work-link");
    ASSERT_TRUE(
        app.call("sync_profile_launchers", { { "paths", { link.string() } }, { "names", { "Via link" } } }));
    // The link was resolved to the Work folder, so the entry under Work's own id took the name and
    // no new id was needed.
    EXPECT_NE(test::read_file(entry(id)).find("\nName=Via link\n"), std::string::npos);
    EXPECT_EQ(
        app.call("sync_profile_launchers", { { "paths", { work["path"] } }, { "names", json::array() } })
            .error(),
        "The paths and the names differ in number");

    // Deleting the profile takes its launcher along.
    ASSERT_TRUE(app.call("delete_profile", { { "id", doomed["id"] } }));
    EXPECT_FALSE(fs::exists(entry(doomed["id"])));
    EXPECT_FALSE(
        fs::exists(profile_icon_file(icons, 16, "pellora-profile-" + doomed["id"].get<std::string>())));
    // Deleting one profile must leave the launcher of another in place.
    EXPECT_TRUE(fs::exists(entry(id)));

    // The last launcher removed takes the launcher link along; the others' files are left alone.
    root.write("home/.local/share/applications/other.desktop", "[Desktop Entry]\nType=Application\n");
    ASSERT_TRUE(app.call("remove_profile_launcher", { { "id", id } }));
    EXPECT_FALSE(fs::exists(entry(id)));
    for (auto size : kSizes)
        EXPECT_FALSE(fs::exists(profile_icon_file(icons, size, "pellora-profile-" + id)));
    EXPECT_FALSE(fs::is_symlink(desktop.launcher));
    EXPECT_TRUE(fs::exists(applications / "other.desktop"));
    EXPECT_EQ(app.call("list_profile_launchers").value(), json::array());
    // The id becomes part of file names, as in entry(), so a text with a path in it is refused
    // before it can point to other.desktop.
    EXPECT_EQ(app.call("remove_profile_launcher", { { "id", "../other" } }).error(),
        "Invalid launcher id: ../other");
}

TEST_F(ProfileLaunchers, IconsThatAreNotOneSquarePngPerSizeAreRefusedAndNothingIsWritten)
{
    auto const work = made("Work");
    auto const png = [](int w, int h) { return encode_base64(test::png_image(w, h)); };
    // Puts the given icons first and then a valid one for each size except left_out. No size is 0,
    // so 0 leaves none out and the given icon is one too many.
    auto const all_but = [&](int left_out, std::vector<std::string> more) {
        for (auto size : kSizes) {
            if (size != left_out)
                more.push_back(png(size, size));
        }
        return more;
    };
    auto broken_crc = test::png_image(24, 24);
    // A PNG ends with the checksum of its last chunk, so flipping one bit of the last byte breaks
    // that checksum while the header still says 24 by 24.
    broken_crc[broken_crc.size() - 1] ^= 1;
    struct Case {
        char const* name;
        std::vector<std::string> icons;
        std::string error;
    };
    // Each case has one fault. The cut at 40 bytes falls after the signature (8) and the header
    // chunk (25), so the size can still be read but the next chunk is incomplete. For the limit of
    // 1 MiB, 1048576 / 3 * 4 + 8 is 1398108 characters, which stand for 1048581 bytes, 5 too many;
    // "A" is a valid Base64 character, so size is the sole fault.
    Case const cases[] = {
        { "none", {}, "The icons lack the size of 16 pixels" },
        { "one missing", all_but(256, {}), "The icons lack the size of 256 pixels" },
        { "one twice", all_but(0, { png(32, 32) }),
            "The icon of 32 pixels is not one of the sizes 16, 24, 32, 48, 64, 128, 256 (each once)" },
        { "an odd size", all_but(0, { png(20, 20) }),
            "The icon of 20 pixels is not one of the sizes 16, 24, 32, 48, 64, 128, 256 (each once)" },
        { "not square", all_but(24, { png(24, 25) }), "The icon is not square" },
        { "not Base64", all_but(16, { "iVBORw0KGgo*" }), "The icon is not Base64 text" },
        { "not a PNG", all_but(16, { encode_base64("GIF89a") }), "The icon is not a PNG image" },
        { "a damaged chunk", all_but(24, { encode_base64(broken_crc) }), "The icon is not a PNG image" },
        { "cut short", all_but(24, { encode_base64(test::png_image(24, 24).substr(0, 40)) }),
            "The icon is not a PNG image" },
        { "too large", all_but(16, { std::string(kMaxIconBytes / 3 * 4 + 8, 'A') }),
            "The icon is larger than 1 MiB" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto added = app.call(
            "add_profile_launcher", { { "path", work["path"] }, { "name", "Work" }, { "icons", c.icons } });
        // If the icons were accepted after all, the answer is compared in place of the error, so
        // the failure shows what was made.
        EXPECT_EQ(added ? added->dump() : added.error(), c.error);
    }
    // Not even the folders may exist, so the icons have to be checked before the first one is
    // created.
    EXPECT_FALSE(fs::exists(applications));
    EXPECT_FALSE(fs::exists(icons));
}

} // namespace
} // namespace pellora
