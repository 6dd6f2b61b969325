// Every row of the command table, called by name with JSON arguments through the dispatcher the window
// uses, in a home of the test's own: each command's effect and reply, and its argument errors.
#include "core/bridge/command_table.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/core/ports/listener_child.h"
#include "tests/support/core_app.h"
#include "tests/support/process.h"
#include "tests/support/recording_browser.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Names come in the order in which the object iterates, and Names are compared position by
// position, so the expected lists fix the order of a reply's keys as well as their presence.
Names members(json const& object)
{
    Names names;
    for (auto const& [key, value] : object.items())
        names.push_back(key);
    return names;
}

// The shape of a library profile, the same whether it was listed, created or cloned.
Names const kProfile = { "id", "name", "browser", "path", "created_at", "last_launched", "is_running" };
Names const kDetectedProfile
    = { "browser", "name", "path", "description", "source", "is_running", "browser_installed" };

// The reply, or the error text as {"failed": text}, so a comparison prints either.
json answer(Result<json> const& result) { return result ? *result : json { { "failed", result.error() } }; }

// The error text, or what the command answered instead.
std::string outcome(Result<json> const& result)
{
    // For cases that expect a refusal: if the command succeeds after all, the failed comparison
    // prints its reply.
    return result ? "succeeded with " + result->dump() : result.error();
}

// One command's world: a fresh home, a recording browser as chromium and firefox, and the core over both.
struct World {
    explicit World(std::string_view command)
        : command(command)
    {
    }

    // A view, not a copy: the name must outlive the World. CommandRow passes the name held by the
    // table's row.
    std::string_view command;
    // The order of these members matters, because they are constructed from top to bottom: home
    // and browser are made from root, and app from home and browser. They are destroyed in
    // reverse, so the core goes before the folder it works in.
    test::TempDir root;
    fs::path home = root.mkdir("home");
    // One program stands for both browsers, so its record of starts mixes them; the cases tell
    // them apart by the arguments.
    test::RecordingBrowser browser { root / "bin" };
    test::CoreApp app { test::folders_in(home),
        { { "chromium", "Chromium", "globe", { browser.program() } },
            { "firefox", "Firefox", "firefox", { browser.program() } } } };
    // The arguments the case called its command with.
    std::optional<json> sent;

    // The command under test.
    Result<json> run(json const& arguments = json::object())
    {
        // Each run replaces what was kept before. CommandRow later compares these keys with the
        // row and spoils them one at a time, so the last run of a case has to send every argument
        // of the row, the optional ones too, with valid values.
        sent = arguments;
        return app.call(command, arguments);
    }
    // Any command, to set the world up or look at it.
    Result<json> call(std::string_view name, json const& arguments = json::object())
    {
        // Leaves `sent` as it was. Refusals and partial calls of the command under test go through
        // here when they must not become the arguments that CommandRow checks.
        return app.call(name, arguments);
    }

    // A file or folder in the home folder, as the text a command takes.
    std::string file(std::string const& relative, std::string_view content = {})
    {
        // Missing parent folders are made on the way: rename_list_files writes Photos/a.jpg
        // without making Photos first.
        return root.write("home/" + relative, content).string();
    }
    std::string folder(std::string const& relative) { return root.mkdir("home/" + relative).string(); }

    // A new library profile.
    json made(std::string const& name)
    {
        // The profile is always a chromium one, which is why the cases built on it expect the
        // arguments of chromium_start.
        auto profile = call("create_profile", { { "browser", "chromium" }, { "name", name } });
        // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(profile) << profile.error();
        return profile ? *profile : json::object();
    }

    // The arguments of each browser start since the last look.
    std::vector<Names> starts() { return browser.starts(); }
};

// Starts are compared as whole argument lists, so `more` has to be in the order the browser gets
// it, such as --incognito before the address.
Names chromium_start(std::string const& path, std::vector<std::string> const& more = {})
{
    Names args = { "--user-data-dir=" + path, "--no-first-run", "--no-default-browser-check" };
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

using Case = std::function<void(World&)>;

// What each command does, as seen from its reply and its effect.
std::map<std::string_view, Case> const& cases()
{
    // Built at the first call and kept for the whole run; the keys are views of string literals,
    // so they stay valid. The functions capture nothing and get their whole state from the World.
    // An ASSERT that fails inside one leaves only that function: CommandRow goes on with whatever
    // `sent` holds by then.
    static std::map<std::string_view, Case> const cases = {
        { "list_profiles",
            [](World& w) {
                auto const work = w.made("Work");
                auto listed = w.run();
                ASSERT_TRUE(listed) << listed.error();
                ASSERT_EQ(listed->size(), 1u);
                EXPECT_EQ(members((*listed)[0]), kProfile);
                // The listed entry equals the reply of create_profile in every member, the times
                // included.
                EXPECT_EQ((*listed)[0], work);
                EXPECT_EQ(work["name"], "Work");
                EXPECT_EQ(work["browser"], "chromium");
                EXPECT_EQ(work["is_running"], false);
            } },
        { "create_profile",
            [](World& w) {
                auto const base = w.folder("elsewhere");
                // The only case that sends baseDir, which is optional: without it, the later check
                // that all arguments of the row were given would fail.
                auto made = w.run({ { "browser", "firefox" }, { "name", "Work" }, { "baseDir", base } });
                ASSERT_TRUE(made) << made.error();
                EXPECT_EQ(members(*made), kProfile);
                EXPECT_EQ((*made)["name"], "Work");
                EXPECT_EQ((*made)["browser"], "firefox");
                fs::path const path = (*made)["path"].get<std::string>();
                // The profile gets a folder of its own directly inside baseDir, and baseDir itself
                // is not the profile. The name of the new folder is left open.
                EXPECT_EQ(path.parent_path(), base);
                EXPECT_TRUE(fs::is_directory(path));
            } },
        { "import_profile",
            [](World& w) {
                auto const source = w.folder("old/profile");
                // A file with known content, to be found again in the imported copy and still in
                // the source.
                w.file("old/profile/Preferences", "{\"kept\":1}");
                auto imported
                    = w.run({ { "sourcePath", source }, { "browser", "chromium" }, { "name", "Imported" } });
                ASSERT_TRUE(imported) << imported.error();
                EXPECT_EQ((*imported)["name"], "Imported");
                fs::path const path = (*imported)["path"].get<std::string>();
                EXPECT_EQ(test::read_file(path / "Preferences"), "{\"kept\":1}");
                EXPECT_TRUE(fs::exists(source + "/Preferences")) << "the source is copied, not moved";
            } },
        { "delete_profile",
            [](World& w) {
                auto const doomed = w.made("Doomed");
                // A command with nothing to report answers null. A failure would show here as
                // {"failed": text} and print its reason.
                EXPECT_EQ(answer(w.run({ { "id", doomed["id"] } })), json(nullptr));
                // Both halves are checked: the folder is gone from the disk and the entry from the
                // library.
                EXPECT_FALSE(fs::exists(doomed["path"].get<std::string>()));
                EXPECT_EQ(answer(w.call("list_profiles")), json::array());
            } },
        { "launch_profile",
            [](World& w) {
                auto const work = w.made("Work");
                EXPECT_EQ(answer(w.run({ { "profileId", work["id"] } })), json(nullptr));
                // Comparing the whole list also shows that the browser was started exactly once.
                EXPECT_EQ(w.starts(), std::vector<Names> { chromium_start(work["path"]) });
                auto const record
                    = w.call("get_profile_metadata_shared", { { "profilePath", work["path"] } });
                // The start is counted in the profile's metadata, which a profile that was never
                // launched before takes to 1.
                EXPECT_EQ(record.value()["launchCount"], 1);
            } },
        { "launch_source_profile",
            [](World& w) {
                // This folder is not in the library, so the command is given its path and has to
                // be told the browser.
                auto const profile = w.folder("mozilla/abc.default");
                w.file("mozilla/abc.default/prefs.js");
                EXPECT_EQ(answer(w.run({ { "path", profile }, { "browser", "firefox" } })), json(nullptr));
                // Firefox takes the folder as a separate argument after -profile, where Chromium
                // has it joined to --user-data-dir.
                EXPECT_EQ(w.starts(), (std::vector<Names> { { "-profile", profile, "-no-remote" } }));
            } },
        { "list_installed_browsers",
            [](World& w) {
                auto const program = w.browser.program().string();
                // Both entries carry the same program, as the World configures them. The icon is
                // derived: "globe" in the configuration becomes "pi pi-globe" in the reply.
                EXPECT_EQ(answer(w.run()),
                    (json { { { "id", "chromium" }, { "name", "Chromium" }, { "icon", "pi pi-globe" },
                                { "binary_path", program } },
                        { { "id", "firefox" }, { "name", "Firefox" }, { "icon", "pi pi-firefox" },
                            { "binary_path", program } } }));
            } },
        { "list_sources",
            [](World& w) {
                auto const source = w.folder("src");
                ASSERT_TRUE(w.call("add_source", { { "path", source } }));
                EXPECT_EQ(answer(w.run()), json::array({ source }));
            } },
        { "add_source",
            [](World& w) {
                auto const source = w.folder("src");
                // The reply is the whole list after the change, and list_sources must then agree
                // with it.
                EXPECT_EQ(answer(w.run({ { "path", source } })), json::array({ source }));
                EXPECT_EQ(answer(w.call("list_sources")), json::array({ source }));
            } },
        { "remove_source",
            [](World& w) {
                auto const source = w.folder("src");
                ASSERT_TRUE(w.call("add_source", { { "path", source } }));
                // As with add_source, the reply is the list that remains, here an empty one.
                EXPECT_EQ(answer(w.run({ { "path", source } })), json::array());
                EXPECT_EQ(answer(w.call("list_sources")), json::array());
            } },
        { "list_all_source_profiles",
            [](World& w) {
                auto const alpha = w.folder("src/Alpha");
                w.file("src/Alpha/Preferences", "{}");
                // The source is the parent folder src, while the profile found is the folder Alpha
                // inside it.
                ASSERT_TRUE(w.call("add_source", { { "path", (w.home / "src").string() } }));
                auto found = w.run();
                ASSERT_TRUE(found) << found.error();
                ASSERT_EQ(found->size(), 1u) << found->dump();
                EXPECT_EQ(members((*found)[0]), kDetectedProfile);
                EXPECT_EQ((*found)[0]["name"], "Alpha");
                EXPECT_EQ((*found)[0]["path"], alpha);
            } },
        { "delete_source_profiles",
            [](World& w) {
                auto const gone = w.folder("src/Gone");
                auto const missing = (w.home / "src/Missing").string();
                // The reply lists what went wrong, one text for each path that failed. A missing
                // path does not stop the others: Gone is deleted although Missing is reported.
                EXPECT_EQ(answer(w.run({ { "paths", { gone, missing } }, { "requestId", "r1" } })),
                    json::array({ "Path does not exist: " + missing }));
                EXPECT_FALSE(fs::exists(gone));
                EXPECT_EQ(answer(w.call("delete_progress", { { "requestId", "r1" } })), json(nullptr))
                    << "a deletion that ended is not running";
            } },
        { "deletion_refusals",
            [](World& w) {
                auto const running = w.folder("src/Running");
                auto const idle = w.folder("src/Idle");
                auto const missing = (w.home / "src/Missing").string();
                // Starts a process that carries the browser's argument for this folder, which is
                // enough for the folder to count as in use. It must stay in scope until the calls
                // below are done.
                test::ProcessWithArguments const browser({ "--user-data-dir=" + running });
                // The problems come in the order of the paths, and idle adds none. One path in use
                // holds back the whole request, so idle stays too, whereas in
                // delete_source_profiles a path that is merely missing does not.
                EXPECT_EQ(answer(w.run({ { "paths", { running, idle, missing } } })),
                    json::array({ running + " is in use by a browser; close it first",
                        "Path does not exist: " + missing }));
                EXPECT_TRUE(fs::exists(running) && fs::exists(idle)) << "nothing is deleted";
            } },
        { "check_running_profiles",
            [](World& w) {
                auto const running = w.folder("src/Running");
                auto const idle = w.folder("src/Idle");
                test::ProcessWithArguments const browser({ "--user-data-dir=" + running });
                // Only the path in use comes back. An idle folder and a relative path are left out
                // without an error.
                EXPECT_EQ(answer(w.run({ { "paths", { idle, running, "relative/path" } } })),
                    json::array({ running }));
            } },
        { "take_sources_notice",
            [](World& w) {
                // A sources file that cannot be read whole is kept aside by the next change, and the
                // window is told once.
                auto const file
                    = w.file(".local/share/pellora/profile_sources.json", R"({"sources": ["/a",]})");
                auto const source = w.folder("src");
                // This is the change that sets the unreadable file aside: the comma after "/a"
                // makes it invalid JSON. Until a command changes the sources there is no copy for
                // the notice to name.
                ASSERT_TRUE(w.call("add_source", { { "path", source } }));
                auto notice = w.run();
                ASSERT_TRUE(notice) << notice.error();
                ASSERT_TRUE(notice->is_object()) << notice->dump();
                EXPECT_EQ(members(*notice), (Names { "file", "problem", "copy", "message" }));
                EXPECT_EQ((*notice)["file"], file);
                // The copy holds the broken text unchanged, so nothing the user had written is
                // lost.
                EXPECT_EQ(test::read_file((*notice)["copy"].get<std::string>()), R"({"sources": ["/a",]})");
                EXPECT_EQ(answer(w.run()), json(nullptr)) << "told once";
            } },
        { "delete_progress",
            [](World& w) {
                EXPECT_EQ(answer(w.run({ { "requestId", "none" } })), json(nullptr));
                // A deletion of that id is running: its worker has come to the second of two folders.
                auto& board = w.app.context().state.deletions;
                // The test plays the worker by writing to the state that the command reads, so the
                // numbers hold still while it looks. The 2 is the count of folders.
                ASSERT_TRUE(board.begin("r1", 2));
                // The position counts from 0, so 1 is the second folder, and the reply passes it
                // on unchanged.
                board.set_folder("r1", 1);
                board.set_total("r1", 40);
                board.set_removed("r1", 10);
                EXPECT_EQ(answer(w.run({ { "requestId", "r1" } })),
                    (json { { "folder", 1 }, { "folders", 2 }, { "removed_entries", 10 },
                        { "total_entries", 40 } }));
                // Closes the entry opened by hand above, since no worker will do it.
                board.end("r1");
            } },
        { "save_profile_look",
            [](World& w) {
                auto const work = w.made("Work");
                // Starting the profile first puts a launchCount of 1 in its record, which the
                // saved look must then leave alone.
                ASSERT_TRUE(w.call("launch_profile", { { "profileId", work["id"] } }));
                EXPECT_EQ(answer(w.run({ { "profilePath", work["path"] },
                              { "look", { { "emoji", "🚀" }, { "group", "G" }, { "isPinned", true } } } })),
                    json(nullptr));
                // Read from the file and not through a command, to show that the look has reached
                // the disk.
                auto const record
                    = json::parse(test::read_file(work["path"].get<std::string>() + "/.profile-meta.json"));
                EXPECT_EQ(record["emoji"], "🚀");
                EXPECT_EQ(record["group"], "G");
                EXPECT_EQ(record["isPinned"], true);
                EXPECT_EQ(record["launchCount"], 1) << "the start's count stays";
                // The count of starts is no part of the look, and a member that does not belong is
                // refused by name, not dropped. This goes through call, so `sent` keeps the valid
                // arguments.
                EXPECT_EQ(outcome(w.call("save_profile_look",
                              { { "profilePath", work["path"] }, { "look", { { "launchCount", 0 } } } })),
                    "Failed to save the profile's look: the look has no member \"launchCount\"");
            } },
        { "scan_custom_path",
            [](World& w) {
                auto const alpha = w.folder("src/Alpha");
                w.file("src/Alpha/Preferences", "{}");
                // The folder is scanned as given; unlike in list_all_source_profiles, it is not
                // added as a source first.
                auto found = w.run({ { "path", (w.home / "src").string() } });
                ASSERT_TRUE(found) << found.error();
                ASSERT_EQ(found->size(), 1u) << found->dump();
                EXPECT_EQ(members((*found)[0]), kDetectedProfile);
                EXPECT_EQ((*found)[0]["path"], alpha);
            } },
        { "scan_profiles_shared",
            [](World& w) {
                // Made in reverse order, so the expected reply shows that names are sorted. The
                // hidden folder is left out, and the reply has bare names, not paths.
                w.folder("src/Beta");
                w.folder("src/Alpha");
                w.folder("src/.hidden");
                EXPECT_EQ(
                    answer(w.run({ { "path", (w.home / "src").string() } })), (json { "Alpha", "Beta" }));
            } },
        { "scan_profiles_with_metadata_shared",
            [](World& w) {
                // The metadata in the reply comes from the file inside the profile's folder.
                auto const alpha = w.folder("src/Alpha");
                w.file("src/Alpha/.profile-meta.json", R"({"emoji": "x", "launchCount": 4})");
                auto found = w.run({ { "path", (w.home / "src").string() } });
                ASSERT_TRUE(found) << found.error();
                ASSERT_EQ(found->size(), 1u) << found->dump();
                auto const& info = (*found)[0];
                // An ASSERT, because the checks below read these members.
                ASSERT_EQ(members(info), (Names { "name", "path", "metadata", "isRunning" }));
                EXPECT_EQ(info["path"], alpha);
                EXPECT_EQ(info["metadata"]["emoji"], "x");
                EXPECT_EQ(info["metadata"]["launchCount"], 4);
                EXPECT_EQ(info["isRunning"], false);
            } },
        { "get_profile_metadata_shared",
            [](World& w) {
                auto const profile = w.folder("p");
                // Only two members are in the file; the third one looked at below, group, is not
                // and reads as null.
                w.file("p/.profile-meta.json", R"({"notes": "n", "isPinned": true})");
                auto got = w.run({ { "profilePath", profile } });
                ASSERT_TRUE(got) << got.error();
                EXPECT_EQ((*got)["notes"], "n");
                EXPECT_EQ((*got)["isPinned"], true);
                EXPECT_EQ((*got)["group"], nullptr);
            } },
        { "save_profile_metadata_shared",
            [](World& w) {
                auto const profile = w.folder("p");
                // A partial object is enough: only the group is sent.
                EXPECT_EQ(answer(w.run({ { "profilePath", profile }, { "metadata", { { "group", "G" } } } })),
                    json(nullptr));
                EXPECT_EQ(json::parse(test::read_file(profile + "/.profile-meta.json"))["group"], "G");
            } },
        { "list_profile_settings",
            [](World& w) {
                auto const profile = w.folder(".config/chromium/Default");
                // Gives one of the two folders a saved setting, so that the reply can tell them
                // apart.
                ASSERT_TRUE(w.call("save_source_profile_settings",
                    { { "profilePath", profile }, { "metadata", { { "color", "#112233" } } } }));
                auto const unknown = w.folder("other");
                // A folder without saved settings is left out of the reply, not listed with empty
                // metadata. The entry that is there holds only the member that was saved.
                EXPECT_EQ(answer(w.run({ { "paths", { profile, unknown } } })),
                    (json { { { "path", profile }, { "metadata", { { "color", "#112233" } } } } }));
            } },
        { "get_source_profile_settings",
            [](World& w) {
                auto const profile = w.folder(".config/chromium/Default");
                // The settings are first saved through the other command, so this case covers the
                // way there and back.
                ASSERT_TRUE(w.call("save_source_profile_settings",
                    { { "profilePath", profile }, { "metadata", { { "color", "#112233" } } } }));
                auto got = w.run({ { "profilePath", profile } });
                ASSERT_TRUE(got) << got.error();
                EXPECT_EQ((*got)["color"], "#112233");
            } },
        { "save_source_profile_settings",
            [](World& w) {
                auto const profile = w.folder(".config/chromium/Default");
                EXPECT_EQ(answer(w.run({ { "profilePath", profile },
                              { "metadata", { { "tags", json::array({ "a" }) } } } })),
                    json(nullptr));
                EXPECT_FALSE(fs::exists(profile + "/.profile-meta.json"))
                    << "a browser's folder is not written";
                // Nothing was written in the profile's folder, so the saved tags are read back
                // through the command that serves them.
                auto got = w.call("get_source_profile_settings", { { "profilePath", profile } });
                EXPECT_EQ(got.value()["tags"], json::array({ "a" }));
                // A profile of Pellora's own, wherever it lies, keeps them in its metadata file.
                auto const own = w.folder("Profiles/work");
                auto const own_file = w.file("Profiles/work/.profile-meta.json", R"({"launchCount": 3})");
                // Through call, as a second look at the same command: the arguments kept by the
                // run above are the ones checked later.
                EXPECT_EQ(answer(w.call("save_source_profile_settings",
                              { { "profilePath", own }, { "metadata", { { "group", "G" } } } })),
                    json(nullptr));
                // Here the setting is found in the very file that the folder already had.
                EXPECT_EQ(json::parse(test::read_file(own_file))["group"], "G");
            } },
        { "scan_ports",
            [](World& w) {
                // The case names no port; it reads back the one the child listens on. The child
                // has to live until the scan is over.
                test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
                // Guards the reads of ports()[0] in the checks that follow.
                ASSERT_EQ(listener.ports().size(), 1u);
                auto entries = w.run();
                ASSERT_TRUE(entries) << entries.error();
                // Other programs on the machine may be listening as well, so the child's entry is
                // looked up by its pid and the length of the list is not checked.
                auto const found = std::find_if(entries->begin(), entries->end(),
                    [&](json const& entry) { return entry["pid"] == listener.pid(); });
                // Stops the case before the end of the list would be read as an entry.
                ASSERT_NE(found, entries->end()) << entries->dump();
                // A listener of this user's own: the folder it works in and its connections follow; it is
                // in no service or container here.
                EXPECT_EQ(members(*found),
                    (Names { "port", "protocol", "pid", "process_name", "command", "user", "other_user",
                        "is_pellora", "cwd", "connections" }));
                // Nobody has connected to the child, so the count is there and is 0.
                EXPECT_EQ((*found)["connections"], 0);
                EXPECT_EQ((*found)["other_user"], false);
                EXPECT_EQ((*found)["is_pellora"], false);
                EXPECT_EQ((*found)["port"], listener.ports()[0]);
                EXPECT_EQ((*found)["protocol"], "TCP");
            } },
        { "kill_port",
            [](World& w) {
                test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
                ASSERT_EQ(listener.ports().size(), 1u);
                // The port the row named must still be the process's: another one is refused.
                auto const other = listener.ports()[0] == 65535 ? 65534 : listener.ports()[0] + 1;
                // The other port is one above the real one, such as 50001 for 50000. For 65535 it
                // is 65534, because 65536 would be refused as a port number before the process was
                // looked at.
                EXPECT_EQ(outcome(w.call("kill_port", { { "pid", listener.upid() }, { "port", other } })),
                    "Process " + std::to_string(listener.pid()) + " no longer listens on port "
                        + std::to_string(other) + "; scan the ports again");
                // An ASSERT, so that the case does not go on to wait for a child that was not
                // ended. One process was signalled and none is left.
                ASSERT_EQ(answer(w.run({ { "pid", listener.upid() }, { "port", listener.ports()[0] } })),
                    json({ { "ended", true }, { "signalled", 1 }, { "still_running", json::array() } }));
                // The child's end shows which signal it got: SIGTERM here, SIGKILL in
                // force_kill_port.
                EXPECT_EQ(listener.wait_for_end(), SIGTERM);
            } },
        { "listening_ports",
            [](World& w) {
                test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
                ASSERT_EQ(listener.ports().size(), 1u);
                auto ports = w.run();
                ASSERT_TRUE(ports) << ports.error();
                // The list may hold ports of other programs too, so the child's port only has to
                // be among them.
                EXPECT_NE(std::find(ports->begin(), ports->end(), json(listener.ports()[0])), ports->end());
            } },
        { "force_kill_port",
            [](World& w) {
                // This child ignores SIGTERM, so it ends only if the command sends something
                // stronger.
                test::ListenerChild stubborn(
                    { { .protocol = test::SocketSpec::Tcp } }, /*ignore_terminate=*/true);
                ASSERT_EQ(stubborn.ports().size(), 1u);
                ASSERT_EQ(answer(w.run({ { "pid", stubborn.upid() }, { "port", stubborn.ports()[0] } })),
                    json({ { "ended", true }, { "signalled", 1 }, { "still_running", json::array() } }));
                EXPECT_EQ(stubborn.wait_for_end(), SIGKILL);
            } },
        { "check_port_available",
            [](World& w) {
                test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp } });
                ASSERT_EQ(listener.ports().size(), 1u);
                // The child holds the port while the question is asked, so the answer has to be
                // false.
                EXPECT_EQ(answer(w.run({ { "port", listener.ports()[0] } })), json(false));
            } },
        { "save_launch_settings",
            [](World& w) {
                auto const work = w.made("Work");
                EXPECT_EQ(
                    answer(w.run({ { "profilePath", work["path"] },
                        { "launchUrl", "https://example.org/start" }, { "proxy", "socks5://127.0.0.1:1080" },
                        { "proxyBypassRules", json::array({ "localhost" }) } })),
                    json(nullptr));
                // The launch settings are read back with the profile's metadata, so both commands
                // work on the same record.
                auto record = w.call("get_profile_metadata_shared", { { "profilePath", work["path"] } });
                ASSERT_TRUE(record) << record.error();
                EXPECT_EQ((*record)["launchUrl"], "https://example.org/start");
                EXPECT_EQ((*record)["proxy"], "socks5://127.0.0.1:1080");
                EXPECT_EQ((*record)["proxyBypassRules"], json::array({ "localhost" }));
            } },
        { "measure_profile_size",
            [](World& w) {
                auto const profile = w.folder("p");
                // The two files have 5 and 3 bytes, and the expected 8 shows that files in
                // subfolders count and that the folders themselves add nothing.
                w.file("p/a", "12345");
                w.file("p/sub/b", "678");
                EXPECT_EQ(
                    answer(w.run({ { "path", profile }, { "requestId", "r" } })), (json { { "bytes", 8 } }));
            } },
        { "cancel_profile_size",
            [](World& w) {
                // A cancel that overtakes its measurement still stops it.
                EXPECT_EQ(answer(w.run({ { "requestId", "r" } })), json(nullptr));
                // The request id has to be the one cancelled above. The folder is empty, so a
                // measurement that ran would answer 0 bytes; being cancelled is a reply of its
                // own, not an error.
                EXPECT_EQ(answer(w.call(
                              "measure_profile_size", { { "path", w.folder("p") }, { "requestId", "r" } })),
                    (json { { "cancelled", true } }));
            } },
        { "launch_profile_url",
            [](World& w) {
                auto const work = w.made("Work");
                // Leaves out the optional `private`, and the start below has no --incognito. It
                // goes through call because the arguments kept for later must include that key.
                EXPECT_EQ(answer(w.call("launch_profile_url",
                              { { "path", work["path"] }, { "browser", "chromium" },
                                  { "url", "https://example.org/x" } })),
                    json(nullptr));
                // Looking also clears the record, so the later comparison sees only the two
                // private starts.
                EXPECT_EQ(w.starts(),
                    std::vector<Names> { chromium_start(work["path"], { "https://example.org/x" }) });
                // A private window, past the launch pause of the first start, and one without an address.
                auto const other = w.made("Other");
                EXPECT_EQ(answer(w.call("launch_profile_url",
                              { { "path", other["path"] }, { "browser", "chromium" },
                                  { "url", "https://example.org/y" }, { "private", true } })),
                    json(nullptr));
                auto const third = w.made("Third");
                // The one run of this case, with all four keys. A null url opens the browser
                // without an address.
                EXPECT_EQ(answer(w.run({ { "path", third["path"] }, { "browser", "chromium" },
                              { "url", nullptr }, { "private", true } })),
                    json(nullptr));
                auto starts = w.starts();
                // The two browser processes run side by side and may record their starts in either
                // order, so both lists are sorted before they are compared.
                std::sort(starts.begin(), starts.end());
                auto expected = std::vector<Names> { chromium_start(other["path"],
                                                         { "--incognito", "https://example.org/y" }),
                    chromium_start(third["path"], { "--incognito" }) };
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(starts, expected);
            } },
        { "open_url",
            [](World& w) {
                auto const work = w.made("Work");
                // The profile is called "Work" and asked for as "work": letter case does not
                // matter when a name is looked up.
                EXPECT_EQ(answer(w.run({ { "profile", "work" }, { "url", "https://example.org/x" } })),
                    json(nullptr));
                // A source that has become a link to a folder outside the home since it was added: its
                // profile is found by name but is held to the folder rules of every start.
                auto const source = w.folder("moved");
                // The source has to be added while it is still a real folder in the home; only
                // then is it swapped for the link.
                ASSERT_TRUE(w.call("add_source", { { "path", source } }));
                fs::remove(source);
                // This folder lies in root beside home, not in it, so the link leads out of the
                // home folder.
                w.root.write("outside/Stray/Preferences", "{}");
                fs::create_directory_symlink(w.root / "outside", source);
                EXPECT_EQ(outcome(w.call(
                              "open_url", { { "profile", "Stray" }, { "url", "https://example.org/" } })),
                    "Path must be within home directory or mounted volumes");
                // Only the first address started a browser; the refused one left no trace.
                EXPECT_EQ(w.starts(),
                    std::vector<Names> { chromium_start(work["path"], { "https://example.org/x" }) });
            } },
        { "clone_profile",
            [](World& w) {
                auto const work = w.made("Work");
                // The profile's path is absolute while World::file takes one relative to the home
                // folder, so it is converted first.
                auto const folder = fs::relative(work["path"].get<std::string>(), w.home);
                // Written after the profile was made, so finding it in the clone shows that the
                // files are copied too.
                w.file((folder / "Preferences").string(), "{\"kept\":1}");
                auto clone = w.run({ { "id", work["id"] } });
                ASSERT_TRUE(clone) << clone.error();
                EXPECT_EQ(members(*clone), kProfile);
                EXPECT_EQ((*clone)["name"], "Work (copy)");
                // The clone lives in a folder of its own, so later changes to one profile do not
                // reach the other.
                EXPECT_NE((*clone)["path"], work["path"]);
                EXPECT_EQ(
                    test::read_file((*clone)["path"].get<std::string>() + "/Preferences"), "{\"kept\":1}");
            } },
        { "clone_progress",
            [](World& w) {
                EXPECT_EQ(answer(w.run({ { "id", "a" } })), json(nullptr)) << "no clone of it runs";
                // How far a clone has come, as the worker copying it reports it.
                auto& clones = w.app.context().state.clones;
                // As in delete_progress, the test plays the worker: it writes to the shared state
                // directly, and the reply must give the same two numbers, 40 of 100 bytes.
                ASSERT_TRUE(clones.begin("a"));
                clones.set_total("a", 100);
                clones.set_copied("a", 40);
                EXPECT_EQ(answer(w.run({ { "id", "a" } })),
                    (json { { "copied_bytes", 40 }, { "total_bytes", 100 } }));
            } },
        { "get_link_handler",
            [](World& w) {
                w.file(".config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/http=chromium.desktop\n"
                    "x-scheme-handler/https=chromium.desktop\n");
                // Pellora is not the handler yet, so nothing has been replaced and `previous` is
                // empty.
                EXPECT_EQ(answer(w.run()),
                    (json { { "enabled", false }, { "handler", "chromium.desktop" }, { "previous", "" } }));
                // Enabling moves the old handler from `handler` to `previous`, as the second reply
                // shows.
                ASSERT_TRUE(w.call("enable_link_handler"));
                EXPECT_EQ(answer(w.run()),
                    (json { { "enabled", true }, { "handler", "pellora-links.desktop" },
                        { "previous", "chromium.desktop" } }));
            } },
        { "enable_link_handler",
            [](World& w) {
                // The two schemes have different handlers, so the record checked below must keep
                // them apart.
                auto const list = w.file(".config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/http=chromium.desktop\n"
                    "x-scheme-handler/https=firefox-esr.desktop\n");
                EXPECT_EQ(answer(w.run()), json(nullptr));
                auto const entry
                    = test::read_file(w.home / ".local/share/applications/pellora-links.desktop");
                // The leading and the closing line break make sure that this is a whole line of
                // the entry and not part of another.
                EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"),
                    std::string::npos)
                    << entry;
                auto const defaults = test::read_file(list);
                EXPECT_NE(defaults.find("x-scheme-handler/http=pellora-links.desktop"), std::string::npos)
                    << defaults;
                // The replaced handlers are written down for each scheme; disable_link_handler
                // expects both to be back in their places afterwards.
                auto const record = json::parse(test::read_file(w.app.folders().data / "link-handler.json"));
                EXPECT_EQ(record["http"], "chromium.desktop");
                EXPECT_EQ(record["https"], "firefox-esr.desktop");
            } },
        { "list_link_rules",
            [](World& w) {
                // What a new home answers: unwrapping is on, stripping of tracking is off, there
                // are no rules and there is nothing to tell.
                EXPECT_EQ(answer(w.run()),
                    (json { { "cleaning", { { "unwrap", true }, { "stripTracking", false } } },
                        { "rules", json::array() }, { "notice", nullptr } }));
                auto const file
                    = w.file(".local/share/pellora/link_rules.json", R"({"rules": [{"host": 1}]})");
                // The file is valid JSON, but its only rule has a number as its host. Listing
                // still succeeds, without the rule and with a notice.
                auto listed = w.run();
                ASSERT_TRUE(listed);
                EXPECT_EQ((*listed)["rules"], json::array());
                EXPECT_EQ((*listed)["notice"],
                    "The link rules in " + file
                        + " cannot all be read (1 rule cannot be read): the rules shown are those that could "
                          "be, "
                          "and the file is kept beside it before the next change");
            } },
        { "add_link_rule",
            [](World& w) {
                auto const work = w.made("Work");
                // The host has spaces around it and capital letters: the spaces are gone from the
                // stored rule and the capitals stay. The members subdomains and enabled are not
                // sent.
                json const rule = { { "host", " Docs.Example.org " }, { "path", "/a" },
                    { "profile",
                        { { "path", work["path"] }, { "browser", "chromium" }, { "name", "Work" } } },
                    { "private", true } };
                auto added = w.run({ { "rule", rule } });
                ASSERT_TRUE(added) << added.error();
                ASSERT_EQ((*added)["rules"].size(), 1u);
                auto const& stored = (*added)["rules"][0];
                EXPECT_EQ(stored["id"].get<std::string>().size(), 36u);
                // Trimmed, but in the letters the user typed.
                EXPECT_EQ(stored["host"], "Docs.Example.org");
                // Not in the rule that was sent, so true is the default, and likewise for enabled
                // below.
                EXPECT_EQ(stored["subdomains"], true);
                EXPECT_EQ(stored["private"], true);
                EXPECT_EQ(stored["enabled"], true);
                // The reply is the state after the change, the same that a listing gives.
                EXPECT_EQ(answer(w.call("list_link_rules"))["rules"], (*added)["rules"]);
                auto outside = rule;
                // The rest of the rule stays valid, so the refusal can only be about this folder.
                outside["profile"]["path"] = "/";
                EXPECT_EQ(outcome(w.call("add_link_rule", { { "rule", outside } })),
                    "Path must be within home directory or mounted volumes");
                // A rule that cannot be read is quoted back as JSON in the error.
                EXPECT_EQ(outcome(w.call("add_link_rule", { { "rule", { { "host", 7 } } } })),
                    R"(Not a rule: {"host":7})");
            } },
        { "update_link_rule",
            [](World& w) {
                auto const work = w.made("Work");
                // Not constant, because the same rule is sent again below with one member changed.
                json rule = { { "host", "example.org" },
                    { "profile",
                        { { "path", work["path"] }, { "browser", "chromium" }, { "name", "Work" } } } };
                auto added = w.call("add_link_rule", { { "rule", rule } });
                ASSERT_TRUE(added);
                // The command gives out the id and the test did not choose it, so it is taken from
                // the reply.
                auto const id = (*added)["rules"][0]["id"];
                rule["enabled"] = false;
                // The id travels beside the rule, not in it, and the rule keeps it through the
                // change.
                auto updated = w.run({ { "id", id }, { "rule", rule } });
                ASSERT_TRUE(updated) << updated.error();
                EXPECT_EQ((*updated)["rules"][0]["enabled"], false);
                EXPECT_EQ((*updated)["rules"][0]["id"], id);
                // An unknown id is an error and does not add the rule.
                EXPECT_EQ(outcome(w.call("update_link_rule", { { "id", "nope" }, { "rule", rule } })),
                    "No such rule: nope");
            } },
        { "remove_link_rule",
            [](World& w) {
                auto const work = w.made("Work");
                json const rule = { { "host", "example.org" },
                    { "profile",
                        { { "path", work["path"] }, { "browser", "chromium" }, { "name", "Work" } } } };
                auto added = w.call("add_link_rule", { { "rule", rule } });
                ASSERT_TRUE(added);
                // The reply is the remaining list, here empty because the only rule went.
                EXPECT_EQ(answer(w.run({ { "id", (*added)["rules"][0]["id"] } }))["rules"], json::array());
                EXPECT_EQ(outcome(w.call("remove_link_rule", { { "id", "nope" } })), "No such rule: nope");
            } },
        { "move_link_rule",
            [](World& w) {
                auto const work = w.made("Work");
                // New rules go to the end, so the list starts as a, b, c. The profile has no name
                // here, which a rule accepts.
                for (auto const* host : { "a.example", "b.example", "c.example" }) {
                    ASSERT_TRUE(w.call("add_link_rule",
                        { { "rule",
                            { { "host", host },
                                { "profile",
                                    { { "path", work["path"] }, { "browser", "chromium" } } } } } }));
                }
                auto const rules = answer(w.call("list_link_rules"))["rules"];
                // Moves the last rule to the front: c goes from position 2 to 0, and a and b each
                // move down by one.
                auto moved = w.run({ { "id", rules[2]["id"] }, { "index", 0 } });
                ASSERT_TRUE(moved) << moved.error();
                // Reduces a reply to the hosts in list order, which is all that a move changes.
                auto const hosts = [](json const& state) {
                    Names names;
                    for (auto const& rule : state["rules"])
                        names.push_back(rule["host"]);
                    return names;
                };
                EXPECT_EQ(hosts(*moved), (Names { "c.example", "a.example", "b.example" }));
                // The id still means c.example, although that rule now stands first. An index past
                // the end, such as 99 in a list of three, puts it last and is no error.
                EXPECT_EQ(
                    hosts(answer(w.call("move_link_rule", { { "id", rules[2]["id"] }, { "index", 99 } }))),
                    (Names { "a.example", "b.example", "c.example" }));
            } },
        { "set_link_cleaning",
            [](World& w) {
                // Only stripTracking is sent; unwrap is left out and comes back as true.
                auto set = w.run({ { "cleaning", { { "stripTracking", true } } } });
                ASSERT_TRUE(set) << set.error();
                EXPECT_EQ((*set)["cleaning"], (json { { "unwrap", true }, { "stripTracking", true } }));
                EXPECT_EQ(answer(w.call("list_link_rules"))["cleaning"], (*set)["cleaning"]);
            } },
        { "check_link",
            [](World& w) {
                auto const work = w.made("Work");
                // The rule is for example.org and says nothing of subdomains, which then count as
                // included. This is what lets docs.example.org match below.
                ASSERT_TRUE(w.call("add_link_rule",
                    { { "rule",
                        { { "host", "example.org" },
                            { "profile",
                                { { "path", work["path"] }, { "browser", "chromium" },
                                    { "name", "Work" } } } } } }));
                auto checked
                    = w.run({ { "url", "https://www.google.com/url?q=https%3A%2F%2Fdocs.example.org%2F" } });
                ASSERT_TRUE(checked) << checked.error();
                EXPECT_EQ((*checked)["url"], "https://docs.example.org/");
                EXPECT_EQ((*checked)["index"], 0);
                EXPECT_EQ((*checked)["rule"]["profile"]["name"], "Work");
                EXPECT_EQ((*checked)["note"], nullptr);
                // No matching rule is a normal answer: the address comes back and everything else
                // is null.
                auto none = answer(w.call("check_link", { { "url", "https://other.example/" } }));
                EXPECT_EQ(none,
                    (json { { "url", "https://other.example/" }, { "index", nullptr }, { "rule", nullptr },
                        { "note", nullptr } }));
                // Removes the folder without telling the library, so that the rule points to a
                // profile that is gone. The check still succeeds and says so in its note.
                fs::remove_all(work["path"].get<std::string>());
                EXPECT_EQ(answer(w.call("check_link", { { "url", "https://example.org/" } }))["note"],
                    "The rule for example.org opens Work, which is no longer there");
                // Addresses of other schemes are refused as an error, whatever the rules are.
                EXPECT_EQ(outcome(w.call("check_link", { { "url", "file:///etc/passwd" } })),
                    "Only http and https addresses can be opened: file:///etc/passwd");
                // The command only tells what would happen: none of the calls above started a
                // browser.
                EXPECT_TRUE(w.starts().empty());
            } },
        { "disable_link_handler",
            [](World& w) {
                auto const list = w.file(".config/mimeapps.list",
                    "[Default Applications]\nx-scheme-handler/http=chromium.desktop\n"
                    "x-scheme-handler/https=firefox-esr.desktop\n");
                ASSERT_TRUE(w.call("enable_link_handler"));
                EXPECT_EQ(answer(w.run()), json(nullptr));
                EXPECT_FALSE(fs::exists(w.home / ".local/share/applications/pellora-links.desktop"));
                // The two schemes have different handlers again, and the one reported is that of
                // https.
                EXPECT_EQ(answer(w.call("get_link_handler")),
                    (json {
                        { "enabled", false }, { "handler", "firefox-esr.desktop" }, { "previous", "" } }));
                // The whole text is compared: after enabling and disabling, the file is what it
                // was before.
                EXPECT_EQ(test::read_file(list),
                    "[Default Applications]\nx-scheme-handler/http=chromium.desktop\n"
                    "x-scheme-handler/https=firefox-esr.desktop\n");
            } },
        { "rename_list_folder",
            [](World& w) {
                auto const folder = w.folder("Photos");
                // Written in reverse order; the entries are expected by name, with a.jpg first.
                w.file("Photos/b.jpg", "B");
                w.file("Photos/a.jpg", "A");
                w.file("Photos/.hidden");
                auto listed = w.run({ { "folder", folder } });
                ASSERT_TRUE(listed) << listed.error();
                EXPECT_EQ(
                    members(*listed), (Names { "folder", "entries", "taken", "longest_name", "skipped" }));
                EXPECT_EQ((*listed)["folder"], folder);
                // The hidden file is not offered for renaming, but its name is in use, so it is
                // listed under `taken` below.
                ASSERT_EQ((*listed)["entries"].size(), 2u);
                // The id is what rename_files asks for along with each old name.
                EXPECT_EQ(members((*listed)["entries"][0]), (Names { "name", "id", "kind" }));
                EXPECT_EQ((*listed)["entries"][0]["name"], "a.jpg");
                EXPECT_EQ((*listed)["entries"][0]["kind"], "file");
                EXPECT_EQ((*listed)["taken"], json::array({ ".hidden" }));
            } },
        { "rename_list_files",
            [](World& w) {
                auto const chosen = w.file("Photos/a.jpg", "A");
                w.file("Photos/b.jpg", "B");
                // Only the chosen file becomes an entry. Its folder is worked out from the path,
                // and the neighbour b.jpg is reported as a name already in use.
                auto listed = w.run({ { "paths", { chosen } } });
                ASSERT_TRUE(listed) << listed.error();
                EXPECT_EQ((*listed)["folder"], (w.home / "Photos").string());
                ASSERT_EQ((*listed)["entries"].size(), 1u);
                EXPECT_EQ((*listed)["entries"][0]["name"], "a.jpg");
                EXPECT_EQ((*listed)["taken"], json::array({ "b.jpg" }));
            } },
        { "rename_files",
            [](World& w) {
                auto const folder = w.folder("Photos");
                w.file("Photos/a.jpg", "A");
                w.file("Photos/b.jpg", "B");
                // A listing has to come first, because the rename needs the ids it hands out. The
                // lists from, to and ids belong together by position, and entries come sorted, so
                // entries[0] is a.jpg.
                auto listed = w.call("rename_list_folder", { { "folder", folder } });
                ASSERT_TRUE(listed) << listed.error();
                auto const& entries = (*listed)["entries"];
                // A swap: through a temporary name, and never over the other file.
                auto renamed = w.run({ { "folder", folder }, { "from", { "a.jpg", "b.jpg" } },
                    { "to", { "b.jpg", "a.jpg" } }, { "ids", { entries[0]["id"], entries[1]["id"] } } });
                ASSERT_TRUE(renamed) << renamed.error();
                EXPECT_EQ(members(*renamed), (Names { "total", "renamed", "refused", "failed", "aside" }));
                EXPECT_EQ((*renamed)["failed"], nullptr);
                EXPECT_EQ((*renamed)["renamed"].size(), 2u);
                // The contents show that the files really changed places and that neither was
                // overwritten.
                EXPECT_EQ(test::read_file(w.home / "Photos/a.jpg"), "B");
                EXPECT_EQ(test::read_file(w.home / "Photos/b.jpg"), "A");
                EXPECT_EQ(answer(w.call("rename_progress")), json(nullptr))
                    << "a batch that ended is not running";
            } },
        { "rename_progress",
            [](World& w) {
                EXPECT_EQ(answer(w.run()), json(nullptr));
                // A batch is running: its worker has done 3 of 10 steps.
                auto& board = w.app.context().state.renames;
                // Marks a batch of 10 steps as running without renaming anything, so the progress
                // holds still for the check.
                ASSERT_TRUE(board.begin(10));
                board.set_done(3);
                EXPECT_EQ(answer(w.run()), (json { { "done", 3 }, { "total", 10 } }));
                // Undoing also counts as a rename, so it is refused while the batch is marked as
                // running.
                EXPECT_EQ(outcome(w.call("undo_rename")), "A rename is already running");
                // The batch was begun by hand, so it is ended by hand.
                board.end();
            } },
        { "undo_rename",
            [](World& w) {
                // In a new home there is no earlier rename, which is an error here, while
                // last_rename answers null for the same state.
                EXPECT_EQ(outcome(w.run()), "There is no rename to undo");
                auto const folder = w.folder("Photos");
                w.file("Photos/a.jpg", "A");
                auto listed = w.call("rename_list_folder", { { "folder", folder } });
                ASSERT_TRUE(listed) << listed.error();
                // An ASSERT, since without this rename there would be nothing for the undo to take
                // back.
                ASSERT_TRUE(w.call("rename_files",
                    { { "folder", folder }, { "from", { "a.jpg" } }, { "to", { "Trip.jpg" } },
                        { "ids", { (*listed)["entries"][0]["id"] } } }));
                // One file was renamed and one restored; `failed` is null when nothing stopped the
                // undo.
                EXPECT_EQ(answer(w.run()),
                    (json {
                        { "folder", folder }, { "total", 1 }, { "restored", 1 }, { "failed", nullptr } }));
                EXPECT_EQ(test::read_file(w.home / "Photos/a.jpg"), "A");
            } },
        { "last_rename",
            [](World& w) {
                EXPECT_EQ(answer(w.run()), json(nullptr));
                auto const folder = w.folder("Photos");
                w.file("Photos/a.jpg", "A");
                auto listed = w.call("rename_list_folder", { { "folder", folder } });
                ASSERT_TRUE(listed) << listed.error();
                ASSERT_TRUE(w.call("rename_files",
                    { { "folder", folder }, { "from", { "a.jpg" } }, { "to", { "Trip.jpg" } },
                        { "ids", { (*listed)["entries"][0]["id"] } } }));
                auto last = w.run();
                ASSERT_TRUE(last) << last.error();
                // The time is only checked to be present, as its value differs from run to run.
                EXPECT_EQ(members(*last), (Names { "folder", "count", "renamed", "time", "state" }));
                EXPECT_EQ((*last)["folder"], folder);
                EXPECT_EQ((*last)["count"], 1);
                // Equal to the count, as the whole batch of one went through.
                EXPECT_EQ((*last)["renamed"], 1);
                EXPECT_EQ((*last)["state"], "finished");
            } },
    };
    return cases;
}

// A value of another type than the argument's, and what the error says the argument must be.
std::pair<json, std::string> mistyped(ArgType type)
{
    // Each value breaks its kind in a way that could be mistaken for valid input or is plainly
    // another type: -1 is an integer but not unsigned, 0 is an integer but no port, and "80" is a
    // port written as text. A new kind of argument needs a case here.
    switch (type) {
    case ArgType::Text:
        return { 7, "a text" };
    case ArgType::OptionalText:
        return { 7, "a text or null" };
    case ArgType::TextList:
        return { "a", "a list of texts" };
    case ArgType::U32:
        return { -1, "an unsigned 32-bit integer" };
    case ArgType::Port:
        return { 0, "a port number from 1 to 65535" };
    case ArgType::OptionalPort:
        return { "80", "a port number from 1 to 65535 or null" };
    case ArgType::OptionalBoolean:
        return { "yes", "true, false or null" };
    case ArgType::Object:
        return { "a", "an object" };
    case ArgType::Metadata: {
        // The value is an object, so what is wrong is inside it.
        json const value = { { "launchCount", "many" } };
        // The end of the message comes from the metadata reader itself, so this expectation
        // follows its wording.
        return { value, "a profile metadata object: " + read_profile_metadata(value).error() };
    }
    }
    // A kind without a case of its own ends here, with a null value and an empty text.
    return {};
}

// One test for each command. The parameter is only the name, which keeps the test's output
// readable, and the row is looked up from it.
struct CommandRow : ::testing::TestWithParam<std::string_view> {
    CommandSpec const& spec() const
    {
        // The returned reference points at a row, so the rows have to outlive this local. The
        // search finds one for every parameter, since command_names takes them from the same
        // table.
        auto const table = command_table();
        return *std::find_if(
            table.begin(), table.end(), [&](CommandSpec const& row) { return row.name == GetParam(); });
    }
};

// Each command's case, then every argument of its row left out and given a value of another type.
TEST_P(CommandRow, DoesItsWorkAndRefusesEachMissingOrMistypedArgumentByName)
{
    auto const& row = spec();
    auto const found = cases().find(row.name);
    // A command added to the table without a case stops here. CommandCases checks the other
    // direction.
    ASSERT_NE(found, cases().end()) << "no case calls the command " << row.name;
    World world(row.name);
    // The case does its own checks; what matters afterwards is the World it leaves behind and the
    // arguments in `sent`.
    found->second(world);
    ASSERT_TRUE(world.sent) << "the case never called its command";
    // A reference into the World. The calls below go through World::call, which does not replace
    // what it refers to, as World::run would.
    auto const& sent = *world.sent;

    // Sets, because the order in which a case writes its arguments does not matter.
    std::set<std::string> declared, given;
    for (auto const& arg : row.args)
        declared.insert(std::string(arg.key));
    for (auto const& key : members(sent))
        given.insert(key);
    EXPECT_EQ(given, declared) << "the case gives every argument of the row, and no other";

    auto const prefix = "Invalid arguments for command " + std::string(row.name) + ": ";
    // A row without arguments has no key to leave out or spoil, so the arguments as a whole are
    // given the wrong type.
    if (row.args.empty()) {
        EXPECT_EQ(
            outcome(world.call(row.name, json::array())), prefix + "the arguments must be a JSON object");
    }
    for (auto const& arg : row.args) {
        std::string const key(arg.key);
        SCOPED_TRACE(key);
        // An optional argument may be absent, so leaving it out would be a valid call that does
        // the command's work again.
        if (!is_optional(arg.type)) {
            // A new copy for each argument, so exactly one key is wrong in each call and the error
            // has to name that one.
            auto without = sent;
            without.erase(key);
            EXPECT_EQ(outcome(world.call(row.name, without)), prefix + "missing required key " + key);
        }
        auto const [value, expected] = mistyped(arg.type);
        auto wrong = sent;
        wrong[key] = value;
        // For the port of kill_port this expects "Invalid arguments for command kill_port: key
        // port must be a port number from 1 to 65535".
        EXPECT_EQ(outcome(world.call(row.name, wrong)), prefix + "key " + key + " must be " + expected);
    }
}

// Read from the table itself, so a new row gets its test without a change here.
std::vector<std::string_view> command_names()
{
    std::vector<std::string_view> names;
    for (auto const& row : command_table())
        names.push_back(row.name);
    return names;
}

// The last argument names each test after its command, so a single one can be picked with a
// filter. GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, CommandRow, ::testing::ValuesIn(command_names()),
    [](auto const& info) { return std::string(info.param); });

// CommandRow walks the rows of the table, so a case under a misspelt or removed name would simply
// not run. This test makes it fail.
TEST(CommandCases, EachIsARowOfTheTable)
{
    auto const names = command_names();
    for (auto const& [name, run] : cases())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not in the table";
}

} // namespace
} // namespace pellora
