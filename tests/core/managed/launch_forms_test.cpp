// How each build of a browser is started: its own program, `flatpak run` (given access to a folder outside
// the app's own) and a Snap's launcher, each a recording program on a machine root of the test's own, so
// every command line is seen exactly; and the folders a sandbox cannot open, where nothing is started.
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "core/discovery/source_profiles.h"
#include "core/managed/clone_profile.h"
#include "core/managed/launch_cooldowns.h"
#include "core/managed/profile_library.h"
#include "core/managed/spawn_browser.h"
#include "platform/browser_table.h"
#include "tests/support/core_app.h"
#include "tests/support/recording_browser.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using platform::BrowserBuild;
using Args = std::vector<std::string>;

// A machine whose browsers are links to recording programs, with a home for the profiles. Members
// are initialized in the order declared, so root comes before home, and both before the paths
// built from them.
struct LaunchForms : ::testing::Test {
    test::TempDir root;
    fs::path home = root.mkdir("home");
    // One recorder per kind of program, so a start says which program ran.
    test::RecordingBrowser native { root / "rec/native" };
    test::RecordingBrowser flatpak { root / "rec/flatpak" };
    test::RecordingBrowser snap { root / "rec/snap" };
    // The PATH list is empty, so browsers are looked for below the system root and the home, not
    // on the PATH of the machine running the tests. Tests with several cases point roots.system at
    // a new folder for each.
    platform::BrowserSearchRoots roots { root / "sys", {}, home / ".local/share", home };

    // Installs `key` as the given builds: its first program in /usr/bin, its first Flatpak app with the
    // flatpak program, its Snap's launcher; each a link to its recorder.
    void install(std::string const& key, std::vector<BrowserBuild> const& builds)
    {
        // Reads roots at the time of the call, so a test must set roots.system before installing
        // and build its own table from the same roots.
        auto const table = platform::browser_table_linux(roots);
        auto const row
            = std::find_if(table.begin(), table.end(), [&](auto const& r) { return r.key == key; });
        // A failed assertion here leaves this function but not the calling test, which goes on
        // without the browser.
        ASSERT_NE(row, table.end());
        for (auto build : builds) {
            // Takes the error from making a link, so that a link already in place doesn't throw.
            std::error_code ec;
            switch (build) {
            case BrowserBuild::Native:
                fs::create_directories(row->executables.front().parent_path());
                fs::create_symlink(native.program(), row->executables.front(), ec);
                break;
            case BrowserBuild::Flatpak:
                // The app's folder just marks it as installed; what gets run is the flatpak
                // program, and that is the link to the recorder.
                fs::create_directories(row->flatpaks.front().installed.back());
                fs::create_directories(row->flatpak_programs.front().parent_path());
                fs::create_symlink(flatpak.program(), row->flatpak_programs.front(), ec);
                break;
            case BrowserBuild::Snap:
                // The row must have a Snap, as those of Chromium and Firefox do; those are the
                // browsers installed this way here.
                fs::create_directories(row->snap->launcher.parent_path());
                fs::create_symlink(snap.program(), row->snap->launcher, ec);
                break;
            }
        }
    }

    // A profile folder below the home; for a Chrome-style profile of a user-data folder, its parent holds
    // "Local State".
    std::string profile(std::string const& relative, bool in_user_data = false)
    {
        auto const folder = root.mkdir("home/" + relative);
        // "Local State" marks the parent as a user-data folder. With it,
        // ".config/chromium/Default" is started as user-data folder ".config/chromium" and profile
        // directory "Default"; without it, the folder itself is the user-data folder.
        if (in_user_data)
            root.write((fs::path("home") / relative).parent_path().string() + "/Local State", "{}");
        return folder.string();
    }

    // The absolute path of something below the home, as command lines and error texts spell it.
    std::string h(std::string const& relative) const { return (home / relative).string(); }
};

// The arguments expected for the Chrome family, in exact order, since the lists are compared
// element by element. Without a profile directory that switch is left out altogether.
Args chrome_style(std::string const& user_data, std::optional<std::string> profile_directory = {})
{
    Args args { "--user-data-dir=" + user_data };
    if (profile_directory)
        args.push_back("--profile-directory=" + *profile_directory);
    args.push_back("--no-first-run");
    args.push_back("--no-default-browser-check");
    return args;
}

// The Firefox family takes the profile folder itself, and -no-remote keeps the start from being
// handed to a Firefox that is already running.
Args firefox_style(std::string const& profile) { return { "-profile", profile, "-no-remote" }; }

// Puts launcher arguments such as "run" and the app id before the browser's own, which Flatpak
// passes on to the app. The front is taken by value, so it can be extended and returned.
Args with(Args front, Args const& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

TEST_F(LaunchForms, EachBuildIsStartedItsOwnWayWithTheBrowsersArguments)
{
    // One start: the builds installed, the profile folder below the home, and the one program that
    // must run. The arguments are the full list after the program's name.
    struct Case {
        char const* name;
        std::string key;
        std::vector<BrowserBuild> builds;
        std::string folder;
        bool in_user_data;
        std::string program; // "native", "flatpak" or "snap"
        Args args;
    };
    // A hidden folder, outside each sandbox's own, as a profile made in the library would have.
    std::string const library = ".local/share/pellora/profiles/3f2b";
    // The folder decides the build before the order of preference does: a profile in a Snap's or
    // Flatpak's own folder goes to that build even with the native package installed. In the
    // escaping case the folder is a:b\c; --filesystem gets a\:b\\c because Flatpak parses that
    // value, while -profile gets the plain path.
    Case const cases[] = {
        { "a Flatpak's own profile: no access to give", "chromium", { BrowserBuild::Flatpak },
            ".var/app/org.chromium.Chromium/config/chromium/Default", true, "flatpak",
            with({ "run", "org.chromium.Chromium" },
                chrome_style(h(".var/app/org.chromium.Chromium/config/chromium"), "Default")) },
        { "a library profile outside the Flatpak's folder is given to it", "chromium",
            { BrowserBuild::Flatpak }, library, false, "flatpak",
            with(
                { "run", "--filesystem=" + h(library), "org.chromium.Chromium" }, chrome_style(h(library))) },
        { "Flatpak reads ':' and '\\' in a path as escaped", "firefox", { BrowserBuild::Flatpak },
            "Profiles/a:b\\c", false, "flatpak",
            with({ "run", "--filesystem=" + h("Profiles/a\\:b\\\\c"), "org.mozilla.firefox" },
                firefox_style(h("Profiles/a:b\\c"))) },
        { "a Snap's own profile through its launcher", "chromium", { BrowserBuild::Snap },
            "snap/chromium/common/chromium/Profile 1", true, "snap",
            chrome_style(h("snap/chromium/common/chromium"), "Profile 1") },
        { "a Snap opens a folder of the home that is not hidden", "firefox", { BrowserBuild::Snap },
            "Profiles/work", false, "snap", firefox_style(h("Profiles/work")) },
        { "the own package for a folder of no sandbox", "chromium",
            { BrowserBuild::Native, BrowserBuild::Flatpak, BrowserBuild::Snap }, ".config/chromium/Default",
            true, "native", chrome_style(h(".config/chromium"), "Default") },
        { "a Snap's own profile with its own package installed too", "chromium",
            { BrowserBuild::Native, BrowserBuild::Snap }, "snap/chromium/common/chromium/Default", true,
            "snap", chrome_style(h("snap/chromium/common/chromium"), "Default") },
        { "a Flatpak's own profile with its own package installed too", "brave",
            { BrowserBuild::Native, BrowserBuild::Flatpak }, ".var/app/com.brave.Browser/config/x", false,
            "flatpak",
            with({ "run", "com.brave.Browser" }, chrome_style(h(".var/app/com.brave.Browser/config/x"))) },
        { "the Flatpak, not the Snap, for a hidden folder", "firefox",
            { BrowserBuild::Flatpak, BrowserBuild::Snap }, ".mozilla/firefox/x.default", false, "flatpak",
            with({ "run", "--filesystem=" + h(".mozilla/firefox/x.default"), "org.mozilla.firefox" },
                firefox_style(h(".mozilla/firefox/x.default"))) },
        { "a fork as the Firefox family", "librewolf", { BrowserBuild::Flatpak },
            ".var/app/io.gitlab.librewolf-community/.librewolf/p.default", false, "flatpak",
            with({ "run", "io.gitlab.librewolf-community" },
                firefox_style(h(".var/app/io.gitlab.librewolf-community/.librewolf/p.default"))) },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a system root without the previous case's programs. The home and the
        // recorders belong to the fixture and are shared by the cases.
        test::TempDir machine;
        roots.system = machine / "sys";
        install(c.key, c.builds);
        auto const folder = profile(c.folder, c.in_user_data);
        // New for each case, so that an earlier start can't affect this one.
        LaunchCooldowns cooldowns;
        auto started = spawn_browser(platform::browser_table_linux(roots), cooldowns, folder, c.key);
        ASSERT_TRUE(started) << started.error();
        // Each recorder is read once per case. As the cases share them, the exact comparison below
        // relies on starts() giving just what was recorded since the previous reading.
        std::map<std::string, std::vector<Args>> starts
            = { { "native", native.starts() }, { "flatpak", flatpak.starts() }, { "snap", snap.starts() } };
        // The expected program must have run exactly once with these arguments, and the other two
        // not at all.
        for (auto const& [program, seen] : starts)
            EXPECT_EQ(seen, program == c.program ? std::vector<Args> { c.args } : std::vector<Args> {})
                << program;
    }
}

TEST_F(LaunchForms, ASandboxThatCannotOpenTheFolderIsNeverStartedOnIt)
{
    // One build per case, so there is no other build to fall back on and the refusal itself is
    // what comes back.
    struct Case {
        char const* name;
        std::string key;
        BrowserBuild build;
        std::string folder;
        std::string error;
    };
    // The \t is a tab character, so the folder's name is "tab", a tab, then "here".
    std::string const control = std::string("Profiles/tab\there");
    // In the second case the message names .config/chromium, not its Default folder: the browser
    // is given the user-data folder, so that is what the Snap would have to open.
    Case const cases[] = {
        { "a Snap and a hidden folder of the home", "firefox", BrowserBuild::Snap,
            ".mozilla/firefox/x.default",
            "Firefox (Snap) cannot open " + h(".mozilla/firefox/x.default")
                + ": a Snap browser reaches only the folders of your home that are not hidden, and its own "
                  "~/snap/firefox" },
        { "a Snap and a hidden user-data folder above the profile", "chromium", BrowserBuild::Snap,
            ".config/chromium/Default",
            "Chromium (Snap) cannot open " + h(".config/chromium")
                + ": a Snap browser reaches only the folders of your home that are not hidden, and its own "
                  "~/snap/chromium" },
        { "a Flatpak and a path Flatpak does not take", "chromium", BrowserBuild::Flatpak, control,
            "Chromium (Flatpak) cannot be given access to " + h(control)
                + ": its path holds characters Flatpak does not accept" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir machine;
        roots.system = machine / "sys";
        install(c.key, { c.build });
        // True for the Chromium Snap case alone, whose profile needs "Local State" above it to be
        // taken as part of a user-data folder.
        auto const folder = profile(c.folder, c.key == "chromium" && c.build == BrowserBuild::Snap);
        LaunchCooldowns cooldowns;
        auto started = spawn_browser(platform::browser_table_linux(roots), cooldowns, folder, c.key);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), c.error);
        // An error isn't enough by itself; the recorders show that no program was run before the
        // refusal.
        EXPECT_TRUE(snap.starts().empty());
        EXPECT_TRUE(flatpak.starts().empty());
        EXPECT_TRUE(native.starts().empty());
    }
}

TEST_F(LaunchForms, DiscoveredRowsSayWhichBuildStartsThemOrWhyNoneCan)
{
    install("firefox", { BrowserBuild::Snap });
    // The same profile in two places: the folder a native Firefox uses, which is hidden, and the
    // one inside the Snap's own folder. Path in profiles.ini is relative to the folder holding
    // that file.
    for (auto const* folder : { ".mozilla/firefox", "snap/firefox/common/.mozilla/firefox" }) {
        root.mkdir("home/" + std::string(folder) + "/p.default");
        root.write(
            "home/" + std::string(folder) + "/profiles.ini", "[Profile0]\nName=default\nPath=p.default\n");
    }
    auto const found
        = list_all_source_profiles_impl({}, test::folders_in(home), platform::browser_table_linux(roots));
    // One row per folder, though both profiles are called "default"; the checks below depend on
    // their order.
    ASSERT_EQ(found.size(), 2u);
    // The old native folder is hidden from the Snap: its row is not startable, and says why.
    EXPECT_EQ(found[0].path, h(".mozilla/firefox/p.default"));
    EXPECT_EQ(found[0].name, "Firefox - default");
    // False although the Snap is installed: the flag tells whether this profile can be started,
    // and build still names the build that was considered.
    EXPECT_FALSE(found[0].browser_installed);
    EXPECT_EQ(found[0].build, BrowserBuild::Snap);
    EXPECT_EQ(found[0].start_problem,
        "Firefox (Snap) cannot open " + h(".mozilla/firefox/p.default")
            + ": a Snap browser reaches only the folders of your home that are not hidden, and its own "
              "~/snap/firefox");
    // The Snap's own profile, named by its build because the browser has profiles in two builds' folders.
    EXPECT_EQ(found[1].name, "Firefox (Snap) - default");
    EXPECT_EQ(found[1].source, "Firefox (Snap) (Default)");
    EXPECT_TRUE(found[1].browser_installed);
    EXPECT_EQ(found[1].build, BrowserBuild::Snap);
    // A startable row has no problem text at all, rather than an empty one.
    EXPECT_EQ(found[1].start_problem, std::nullopt);
}

TEST_F(LaunchForms, ALibraryProfileOfASandboxedBuildIsMadeWhereThatBuildOpensItAndStartedOnIt)
{
    auto const folders = test::folders_in(home);
    auto const library = folders.profiles_base;
    // Chromium's Snap can't open the library, which is in a hidden folder, so its profiles go into
    // a folder of its own that the library also knows about.
    auto const snap_library = home / "snap/chromium/common/pellora-profiles";
    // Follows one profile from the choice of its place through its creation to its start.
    struct Case {
        char const* name;
        std::string key;
        BrowserBuild build;
        std::optional<std::string> base_dir; // below the home
        fs::path parent; // where the profile is made
        std::optional<std::string> note; // what the New Profile dialog is told of the place
        std::string program;
        // A function, because the profile's folder isn't known until create_profile has made it,
        // and the expected command line contains that path.
        std::function<Args(fs::path const&)> args;
    };
    Case const cases[] = {
        { "a Flatpak's profile in the library, given to it", "chromium", BrowserBuild::Flatpak, std::nullopt,
            library, std::nullopt, "flatpak",
            [](fs::path const& folder) {
                return with({ "run", "--filesystem=" + folder.string(), "org.chromium.Chromium" },
                    chrome_style(folder.string()));
            } },
        { "a Snap's profile in the Snap's own folder", "chromium", BrowserBuild::Snap, std::nullopt,
            snap_library, "Kept in " + snap_library.string() + ", where Chromium (Snap) can open it", "snap",
            [](fs::path const& folder) { return chrome_style(folder.string()); } },
        { "a Snap's profile in a folder of the home that is not hidden", "firefox", BrowserBuild::Snap,
            "Browser Profiles", home / "Browser Profiles", std::nullopt, "snap",
            [](fs::path const& folder) { return firefox_style(folder.string()); } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir machine;
        roots.system = machine / "sys";
        install(c.key, { c.build });
        auto const table = platform::browser_table_linux(roots);
        // Stays unset for the cases that leave the place to the library; otherwise the folder is
        // made first and passed as an absolute path.
        std::optional<std::string> base_dir;
        if (c.base_dir)
            base_dir = root.mkdir("home/" + *c.base_dir).string();

        // Asks where the profile would go without making it. The checks after create_profile hold
        // the answer to the same parent, so what the dialog says is where the profile ends up.
        auto const place = new_profile_place(c.key, base_dir, folders, table);
        ASSERT_TRUE(place) << place.error();
        EXPECT_EQ(place->parent, c.parent);
        EXPECT_EQ(place->note, c.note);
        auto const made = create_profile(c.key, "Work", base_dir, folders, {}, table);
        ASSERT_TRUE(made) << made.error();
        EXPECT_EQ(made->path.parent_path(), c.parent);
        // The build is recorded in the profile when it is made, from the one build installed here.
        EXPECT_EQ(made->build, c.build);
        // The listing, copy and import checks run for profiles placed by default, the Flatpak's in
        // the library and the Snap's in the Snap's own folder. A folder the caller chose is left
        // out of them.
        if (!base_dir) {
            // The library lists it wherever it was made, and finds it by its id.
            auto const listed = list_profiles(folders);
            ASSERT_TRUE(listed) << listed.error();
            // Exactly one, so a profile outside the library folder is neither missed nor listed
            // twice.
            EXPECT_EQ(std::count_if(
                          listed->begin(), listed->end(), [&](auto const& p) { return p.id == made->id; }),
                1);
            // A copy stays where the build opens it.
            CloneProgress progress;
            // Takes just the id, so the clone has to find the original in whichever place it was
            // made.
            auto const copy = clone_profile(made->id, folders, progress);
            ASSERT_TRUE(copy) << copy.error();
            EXPECT_EQ(copy->path.parent_path(), c.parent);
            // Checks the beginning only, leaving the rest of the copy's name open.
            EXPECT_TRUE(copy->name.starts_with("Work (copy")) << copy->name;
            // So does an imported folder.
            test::TempDir source;
            // An empty prefs.js is enough content for the import here.
            source.write("prefs.js", "");
            auto const imported = import_profile(source.path().string(), c.key, "Imported", folders, table);
            ASSERT_TRUE(imported) << imported.error();
            EXPECT_EQ(imported->path.parent_path(), c.parent);
        }

        LaunchCooldowns cooldowns;
        // Starts the original, not the copy or the import, using the same table that chose its
        // place.
        auto const started = spawn_browser(table, cooldowns, made->path.string(), c.key);
        ASSERT_TRUE(started) << started.error();
        std::map<std::string, std::vector<Args>> starts
            = { { "native", native.starts() }, { "flatpak", flatpak.starts() }, { "snap", snap.starts() } };
        // The path given by create_profile must reach the command line unchanged, and for the
        // Flatpak the access option too.
        for (auto const& [program, seen] : starts)
            EXPECT_EQ(
                seen, program == c.program ? std::vector<Args> { c.args(made->path) } : std::vector<Args> {})
                << program;
    }
}

TEST_F(LaunchForms, AProfileASnapCouldNotOpenIsRefusedBeforeAnythingIsMade)
{
    install("firefox", { BrowserBuild::Snap });
    auto const table = platform::browser_table_linux(roots);
    auto const folders = test::folders_in(home);
    // Exists and is empty before the calls, so the last check can tell whether anything was
    // created in it.
    auto const hidden = root.mkdir("home/.profiles");
    auto const refusal = "Firefox (Snap) cannot open " + hidden.string()
        + ": a Snap browser reaches only the folders of your home that are not hidden, and its own "
          "~/snap/firefox";
    // Asking for the place and creating the profile must fail with the same text, so the user
    // hears the reason before trying and the rule still holds if create_profile is called
    // directly.
    auto const place = new_profile_place("firefox", hidden.string(), folders, table);
    ASSERT_FALSE(place);
    EXPECT_EQ(place.error(), refusal);
    auto const made = create_profile("firefox", "Work", hidden.string(), folders, {}, table);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error(), refusal);
    // The refusal comes before any folder is made, so no half-made profile is left behind.
    EXPECT_TRUE(fs::is_empty(hidden));
}

} // namespace
} // namespace pellora
