#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/managed/profile_library.h"
#include "platform/cloexec.h"
#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// The library commands as the window calls them, with a home folder of the test's own.
struct ProfileLibrary : ::testing::Test {
    // Declared first because base and app are built from it. Members are destroyed in reverse
    // order, so the application goes before its folder.
    test::TempDir home;
    fs::path base = home / ".local/share/pellora/profiles";
    // Optional so that restart() can replace it: emplace() destroys the old application before it
    // builds the new one, so the two do not overlap on one home.
    std::optional<test::CoreApp> app { std::in_place, home.path() };

    // The application's next start, which clears away what runs that ended half way left behind.
    void restart() { app.emplace(home.path()); }

    // A refusal is recorded as a failure but does not stop the test. The caller then gets a null
    // JSON value, and reading a string out of that throws.
    json ok(std::string const& command, json const& args = nullptr)
    {
        auto result = app->call(command, args);
        EXPECT_TRUE(result) << command << ": " << (result ? std::string() : result.error());
        return result ? *result : json();
    }
    // An unexpected success is recorded with its answer, and the empty string returned then fails
    // the caller's comparison as well.
    std::string error(std::string const& command, json const& args)
    {
        auto result = app->call(command, args);
        EXPECT_FALSE(result) << (result ? result->dump() : std::string());
        return result ? std::string() : result.error();
    }
    std::vector<std::string> profile_folders() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code, a base that does not exist yet gives an empty list instead of an
        // exception. The order of the names is unspecified, so the callers compare against one
        // name at most.
        for (auto const& entry : fs::directory_iterator(base, ec))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

bool is_uuid_v4(std::string const& text)
{
    // regex_match() needs the whole text to fit, so no anchors are written. The third group starts
    // with 4, the version, and the fourth with 8, 9, a or b, the variant.
    static std::regex const pattern("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, pattern);
}

TEST_F(ProfileLibrary, CreateListAndDeleteAProfile)
{
    auto created = ok("create_profile", { { "browser", "chromium" }, { "name", "  Work  " } });
    // The reads below need an object with its keys, so a failed create ends the test here.
    ASSERT_TRUE(created.is_object());
    auto const id = created["id"].get<std::string>();
    EXPECT_TRUE(is_uuid_v4(id)) << id;
    EXPECT_EQ(created["name"], "Work");
    EXPECT_EQ(created["browser"], "chromium");
    EXPECT_EQ(created["path"], (base / id).string());
    EXPECT_TRUE(created["last_launched"].is_null());
    // The time is in UTC with a written offset, and its fraction has none, 3, 6 or 9 digits:
    // 10:20:30.123+00:00 passes, 10:20:30.12+00:00 and a closing Z do not.
    EXPECT_TRUE(std::regex_match(created["created_at"].get<std::string>(),
        std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")));

    EXPECT_EQ(test::read_file(base / id / ".profile-name"), "Work");
    auto const meta = json::parse(test::read_file(base / id / ".profile-meta.json"));
    EXPECT_EQ(meta["browser"], "chromium");
    // The file spells the key createdAt and the answer created_at, but both hold the same text.
    EXPECT_EQ(meta["createdAt"], created["created_at"]);

    auto listed = ok("list_profiles");
    // The whole entry is compared, so what is read back from disk has to agree with the create's
    // answer in all keys, and with ordered_json in their order too.
    EXPECT_EQ(listed, json::array({ created }));

    EXPECT_TRUE(ok("delete_profile", { { "id", id } }).is_null());
    EXPECT_EQ(ok("list_profiles"), json::array());
    EXPECT_TRUE(profile_folders().empty());
}

TEST_F(ProfileLibrary, ARefusedCreateLeavesNoFolderBehind)
{
    EXPECT_EQ(error("create_profile", { { "browser", "chrome" }, { "name", "a/b" } }),
        "Profile name contains invalid characters (..  / \\)");
    EXPECT_EQ(error("create_profile", { { "browser", "chrome" }, { "name", "   " } }),
        "Profile name cannot be empty");
    // /tmp exists, so it is its place outside the home that is refused, not its absence.
    EXPECT_EQ(error("create_profile", { { "browser", "chrome" }, { "name", "W" }, { "baseDir", "/tmp" } }),
        "Path must be within home directory or mounted volumes");
    // This one lies inside the home and passes the check of its place. It is refused because it is
    // absent, and the create does not make it.
    auto const missing = (home / "nowhere").string();
    EXPECT_EQ(error("create_profile", { { "browser", "chrome" }, { "name", "W" }, { "baseDir", missing } }),
        "Path does not exist: " + missing);
    EXPECT_TRUE(profile_folders().empty());
    EXPECT_FALSE(fs::exists(home / "nowhere"));
}

TEST_F(ProfileLibrary, ABaseDirInsideTheHomeHoldsTheProfileButIsNotListed)
{
    auto const elsewhere = home.mkdir("elsewhere");
    auto created = ok("create_profile",
        { { "browser", "firefox" }, { "name", "Side" }, { "baseDir", elsewhere.string() } });
    EXPECT_EQ(created["path"], (elsewhere / created["id"].get<std::string>()).string());
    EXPECT_TRUE(fs::exists(elsewhere / created["id"].get<std::string>() / ".profile-name"));
    // The profile exists on disk, yet the list stays empty, since its folder is not under base.
    EXPECT_EQ(ok("list_profiles"), json::array());
}

TEST_F(ProfileLibrary, AFolderWithoutMetadataIsListedAsChromeUnderItsFolderName)
{
    fs::create_directories(base / "hand-made");
    auto listed = ok("list_profiles");
    EXPECT_EQ(listed,
        json::parse(R"([{"id":"hand-made","name":"hand-made","browser":"chrome","path":")"
            + (base / "hand-made").string()
            + R"(","created_at":"","last_launched":null,"is_running":false,"build":"native"}])"));
}

TEST_F(ProfileLibrary, ImportCopiesTheTreeWithoutLinksAndReplacesTheProfileFiles)
{
    test::TempDir source;
    source.write("Default/Preferences", "{}");
    // These values differ from the arguments of the import, so a copy that kept the source's own
    // files would show up in the checks below.
    source.write(".profile-name", "Old name");
    source.write(".profile-meta.json", R"({"notes": "old"})");
    source.symlink("/etc", "Default/outside");
    auto imported = ok("import_profile",
        { { "sourcePath", source.path().string() }, { "browser", "brave" }, { "name", "Imported" } });
    auto const folder = base / imported["id"].get<std::string>();
    EXPECT_EQ(imported["name"], "Imported");
    EXPECT_EQ(test::read_file(folder / "Default/Preferences"), "{}");
    EXPECT_EQ(test::read_file(folder / ".profile-name"), "Imported");
    // symlink_status() looks at the entry itself. Without it exists() would follow a link, and a
    // copied link with a missing target would pass unnoticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "Default/outside")));
    auto const meta = json::parse(test::read_file(folder / ".profile-meta.json"));
    // meta is const, and a const JSON object may not be indexed with a missing key, so this relies
    // on notes being written with the value null.
    EXPECT_TRUE(meta["notes"].is_null());
    EXPECT_EQ(meta["browser"], "brave");
}

TEST_F(ProfileLibrary, AProfileOfAUserDataFolderBecomesTheDefaultProfileOfOneOfItsOwn)
{
    home.write("ud/Local State",
        R"({"os_crypt":{"key":"k"},"profile":{"info_cache":{"Profile 1":{"avatar_icon":"a","name":"Person 1"}}}})");
    home.write("ud/Profile 1/Preferences", "{}");
    home.write("ud/Profile 1/Cookies", "cookies");
    auto const imported = ok("import_profile",
        { { "sourcePath", (home / "ud/Profile 1").string() }, { "browser", "chromium" },
            { "name", "Work" } });
    auto const folder = base / imported["id"].get<std::string>();
    // Started with --user-data-dir on the folder, the browser opens Default: the copy.
    EXPECT_EQ(test::read_file(folder / "Default/Cookies"), "cookies");
    EXPECT_FALSE(fs::exists(folder / "Cookies"));
    EXPECT_EQ(test::read_file(folder / "Local State"),
        R"({"profile":{"info_cache":{"Default":{"avatar_icon":"a","name":"Work"}},"last_used":"Default",)"
        R"("profiles_order":["Default"]},"os_crypt":{"key":"k"}})");
    EXPECT_EQ(test::read_file(folder / ".profile-name"), "Work");

    // A whole user-data folder keeps its form.
    auto const whole = ok("import_profile",
        { { "sourcePath", (home / "ud").string() }, { "browser", "chromium" }, { "name", "All" } });
    auto const copy = base / whole["id"].get<std::string>();
    EXPECT_EQ(test::read_file(copy / "Profile 1/Cookies"), "cookies");
    EXPECT_EQ(test::read_file(copy / "Local State"), test::read_file(home / "ud/Local State"));
}

TEST_F(ProfileLibrary, AProfileABrowserRunsOnIsNotDeleted)
{
    auto const created = ok("create_profile", { { "browser", "chromium" }, { "name", "Work" } });
    auto const id = created["id"].get<std::string>();
    {
        test::ProcessWithArguments const browser({ "--user-data-dir=" + created["path"].get<std::string>() });
        EXPECT_EQ(error("delete_profile", { { "id", id } }), "Work is in use by Chromium; close it first");
        EXPECT_TRUE(fs::exists(base / id));
    }
    EXPECT_TRUE(ok("delete_profile", { { "id", id } }).is_null());
    EXPECT_FALSE(fs::exists(base / id));
}

TEST_F(ProfileLibrary, ImportAcceptsFiveGibibytesAndRefusesOneByteMore)
{
    test::TempDir source;
    // ftruncate() sets the length without writing data, so a file system with sparse files spends
    // almost no space on it, while the reported size is the full one. An ASSERT inside a lambda
    // leaves just the lambda.
    auto sparse = [&](std::uint64_t size) {
        platform::UniqueFd fd(open((source / "big").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        ASSERT_EQ(ftruncate(fd.get(), static_cast<off_t>(size)), 0);
    };
    // The limit is 5 * 2^30 = 5368709120 bytes. One byte more is refused, although the message,
    // rounded to one decimal, still reads 5.0 GB.
    sparse((5ull << 30) + 1);
    EXPECT_EQ(error("import_profile",
                  { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "Big" } }),
        "Profile is too large (5.0 GB, max 5 GB)");
    sparse(6ull << 30);
    EXPECT_EQ(error("import_profile",
                  { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "Big" } }),
        "Profile is too large (6.0 GB, max 5 GB)");
    EXPECT_TRUE(profile_folders().empty());

    // Exactly the limit is accepted. This comes last because the check above needs a library that
    // is still empty.
    sparse(5ull << 30);
    auto imported = ok("import_profile",
        { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "Big" } });
    EXPECT_EQ(fs::file_size(base / imported["id"].get<std::string>() / "big"), 5ull << 30);
}

TEST_F(ProfileLibrary, AFailedImportRemovesWhatItCopiedAndNamesTheFile)
{
    test::TempDir source;
    source.write("a/Preferences", "{}");
    source.write("b/data", std::string(1 << 20, 'd'));
    // A file its owner may not read stops the copy, whoever runs it (root included, as an ordinary user).
    auto const secret = source.write("b/secret", "x");
    ASSERT_EQ(chmod(secret.c_str(), 0), 0);
    test::give_to_unprivileged(home.path().string());
    test::give_to_unprivileged(source.path().string());
    auto const answer = test::run_unprivileged([&] {
        return error("import_profile",
            { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "X" } });
    });
    EXPECT_EQ(answer, "Failed to copy profile: " + secret.string() + ": Permission denied");
    EXPECT_TRUE(profile_folders().empty());

    // A refused name is refused before anything is copied.
    EXPECT_EQ(error("import_profile",
                  { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", ".x" } }),
        "Profile name cannot start with a dot");
    EXPECT_TRUE(profile_folders().empty());
}

TEST_F(ProfileLibrary, ImportLeavesOutSocketsAndFifosAndLogsWhichItLeftOut)
{
    test::TempDir source;
    source.write("Default/Preferences", "{}");
    auto fd = platform::open_socket(AF_UNIX, SOCK_STREAM);
    ASSERT_TRUE(fd);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    auto const socket_path = (source / "Default/socket").string();
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd->get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    auto const fifo = source / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    test::ScopedHome scoped(home.path().string());
    test::ScopedEnv log("PELLORA_LOG", "warn");
    auto const run = test::invoke("import_profile",
        json { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "With socket" } }
            .dump(),
        std::chrono::seconds(30));
    ASSERT_EQ(run.status, 0) << run.err;
    auto const imported = json::parse(run.out);
    fs::path const copy = imported["path"].get<std::string>();
    EXPECT_EQ(test::read_file(copy / "Default/Preferences"), "{}");
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "Default/socket")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "fifo")));
    EXPECT_NE(run.err.find("Skipped socket during copy: " + socket_path), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Skipped FIFO during copy: " + fifo.string()), std::string::npos) << run.err;
}

TEST_F(ProfileLibrary, ImportRefusesAnythingButAFolderOutsideTheLibraryBeforeCopying)
{
    test::TempDir source;
    auto const file = source.write("file", "x").string();
    auto const missing = (source / "missing").string();
    auto const fifo = (source / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Makes the library exist and supplies a source inside it. It must also be the one folder left
    // at the end, as a staging folder left by a refused import would appear beside it.
    auto const existing = ok("create_profile", { { "browser", "chrome" }, { "name", "Kept" } });
    auto const inside = existing["path"].get<std::string>();
    auto const data = (home / ".local/share/pellora").string();

    struct Case {
        std::string source;
        std::string error;
    };
    Case const cases[] = {
        { file, "Source path does not exist: " + file },
        { missing, "Source path does not exist: " + missing },
        // A device or a FIFO would be read until the disk is full.
        { "/dev/zero", "Source path does not exist: /dev/zero" },
        { fifo, "Source path does not exist: " + fifo },
        // A copy of a folder that holds the library would copy itself without end.
        { home.path().string(),
            "Cannot import a folder that holds the profile library: " + home.path().string() },
        { data, "Cannot import a folder that holds the profile library: " + data },
        { base.string(), "Cannot import a folder that holds the profile library: " + base.string() },
        { inside, "Cannot import a folder from inside the profile library: " + inside },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(
            error("import_profile", { { "sourcePath", c.source }, { "browser", "chrome" }, { "name", "X" } }),
            c.error);
    }
    EXPECT_EQ(profile_folders(), std::vector<std::string> { existing["id"].get<std::string>() });
}

TEST_F(ProfileLibrary, AnImportBecomesAProfileOnlyWhenWholeAndItsLeftoversGoAtTheNextStart)
{
    // Enough files that the copy is still running when it is killed.
    test::TempDir source;
    for (int i = 0; i < 4000; ++i)
        source.write("Default/Cache/f" + std::to_string(i), std::string(4096, 'c'));
    // Another process, killed half way through its copy.
    test::ScopedHome scoped(home.path().string());
    // The child works out its folders from its environment, so HOME has to point to the test's
    // home before it starts.
    int const pid = test::start_program({ PELLORA_BINARY, "invoke", "import_profile",
        json { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "Big" } }
            .dump() });
    // The staging folder may exist before anything is in it, so the test waits for a copied
    // subfolder as the sign that the copy is under way.
    auto staged = [&] {
        for (auto const& name : profile_folders()) {
            if (name.starts_with(".import-") && fs::exists(base / name / "Default/Cache"))
                return true;
        }
        return false;
    };
    int status = 0;
    bool ended = false;
    // WNOHANG makes waitpid() return 0 while the child runs, and its pid once it has ended. By
    // then the child is reaped, so it must be neither killed nor waited for again, which the skip
    // below ensures.
    while (!staged() && !ended) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        usleep(200);
    }
    if (ended)
        GTEST_SKIP() << "the import finished before it could be interrupted";
    // SIGKILL cannot be caught, so the child has no chance to clean up. Waiting for its end means
    // its descriptors, and the locks on them, are gone before the restart.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);

    // Half a copy is no profile, and the next start clears it away.
    restart();
    EXPECT_EQ(ok("list_profiles"), json::array());
    EXPECT_EQ(profile_folders(), std::vector<std::string> {});
    auto imported = ok("import_profile",
        { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "Big" } });
    EXPECT_EQ(profile_folders(), std::vector<std::string> { imported["id"].get<std::string>() });
}

TEST_F(ProfileLibrary, HalfACopyInASnapsLibraryFolderIsSweptAtTheNextStartToo)
{
    // A clone of a Snap's profile is copied within the Snap's own folder.
    auto const staging = home.mkdir("snap/chromium/common/pellora-profiles/.import-5678");
    home.write("snap/chromium/common/pellora-profiles/.import-5678/Default/Preferences", "{}");
    restart();
    EXPECT_EQ(ok("list_profiles"), json::array());
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(fs::is_directory(home / "snap/chromium/common/pellora-profiles"));
}

TEST_F(ProfileLibrary, AnImportStillRunningInAnotherProcessIsNotSwept)
{
    auto const staging = home.mkdir(".local/share/pellora/profiles/.import-1234");
    home.write(".local/share/pellora/profiles/.import-1234/Default/Preferences", "{}");
    // The importing process holds the staging folder's lock until it has renamed it.
    platform::UniqueFd held(open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A flock() lock belongs to the open file description and not to the process, so it also
    // stands against another open of the folder within the same process.
    ASSERT_EQ(flock(held.get(), LOCK_EX), 0);
    restart();
    EXPECT_EQ(ok("list_profiles"), json::array());
    EXPECT_TRUE(fs::exists(staging / "Default/Preferences"));
    // Closing the descriptor drops the lock, as the end of an importing process would, and the
    // next start then removes the folder.
    held.close();
    restart();
    EXPECT_EQ(ok("list_profiles"), json::array());
    EXPECT_FALSE(fs::exists(staging));
}

TEST_F(ProfileLibrary, ASourceDeeperThanTheDescriptorsAtHandImportsAndDeletes)
{
    test::TempDir source;
    // At 2100 levels even one-letter names with their slashes make 4200 bytes, more than the 4096
    // of PATH_MAX on Linux, so one full path cannot reach the bottom either.
    ASSERT_TRUE(test::make_deep_tree(source.path(), 2100, source / "missing"));
    // A few dozen descriptors: a copy or removal holding one per level would run out.
    test::ScopedHome scoped(home.path().string());
    // The shell lowers its own limit and then becomes the program, which inherits it, while the
    // test keeps its own. The words after the script arrive as $0, $1 and $2, so the JSON stays
    // one argument and needs no quoting.
    auto limited = [&](std::string const& command, json const& args) {
        return test::run_program({ "/bin/sh", "-c", "ulimit -n 64 && exec \"$0\" invoke \"$1\" \"$2\"",
            PELLORA_BINARY, command, args.dump() });
    };
    auto imported = limited("import_profile",
        { { "sourcePath", source.path().string() }, { "browser", "chrome" }, { "name", "Deep" } });
    ASSERT_EQ(imported.status, 0) << imported.err;
    auto const id = json::parse(imported.out)["id"].get<std::string>();
    EXPECT_EQ(test::deep_tree_depth(base / id), 2100);
    auto deleted = limited("delete_profile", { { "id", id } });
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(profile_folders(), std::vector<std::string> {});
}

TEST_F(ProfileLibrary, DeleteNeverLeavesTheBaseFolder)
{
    test::TempDir outside;
    outside.write("precious", "keep me");
    fs::create_directories(base);
    // A delete that followed this link would take the precious file outside the base.
    fs::create_symlink(outside.path(), base / "escape");
    fs::create_directories(base / "kept");
    std::ofstream(base / "notes.txt") << "not a profile";

    // These ids are refused for their text alone. x..y shows that two dots in a row are enough,
    // even without a separator.
    for (auto id : { "../x", "a/b", "a\\b", "..", "x..y" })
        EXPECT_EQ(error("delete_profile", { { "id", id } }), "Invalid profile ID") << id;
    EXPECT_EQ(error("delete_profile", { { "id", "escape" } }), "Invalid profile path");
    // An empty id and a single dot both lead to the base itself, whose removal would take the
    // whole library.
    EXPECT_EQ(error("delete_profile", { { "id", "" } }), "Invalid profile path");
    EXPECT_EQ(error("delete_profile", { { "id", "." } }), "Invalid profile path");
    // Only folders are profiles.
    EXPECT_EQ(error("delete_profile", { { "id", "notes.txt" } }), "Invalid profile path");
    EXPECT_EQ(test::read_file(base / "notes.txt"), "not a profile");
    // A profile that is not there counts as deleted, so repeating a delete is no error.
    EXPECT_TRUE(ok("delete_profile", { { "id", "no-such-profile" } }).is_null());

    EXPECT_EQ(test::read_file(outside / "precious"), "keep me");
    EXPECT_TRUE(fs::is_directory(base / "kept"));
    EXPECT_EQ(error("delete_profile", { { "profileId", "kept" } }),
        "Invalid arguments for command delete_profile: missing required key id");
}

TEST_F(ProfileLibrary, AFailedCreateRemovesOnlyTheFolderItMade)
{
    home.write("Documents/letter.txt", "keep me");
    // The user must own the home to make a folder in it. Root would not do for this test, since it
    // passes over permission bits and the write would succeed.
    test::give_to_unprivileged(home.path().string());
    // An ordinary user whose file-creation mask makes new folders read-only: the profile's folder is made,
    // its files cannot be written into it, and it goes again, alone.
    auto answer = test::run_unprivileged([&]() -> std::string {
        ::umask(0222);
        // With the mask 0222 a folder asked for as 0777 gets 0777 & ~0222 = 0555, which can be
        // entered and read but not written to.
        auto created = create_profile(
            "chrome", "Work", (home / "Documents").string(), test::folders_in(home.path()), {});
        return created ? "created" : created.error();
    });
    EXPECT_EQ(answer, "Failed to write metadata: Permission denied");
    EXPECT_EQ(test::read_file(home / "Documents/letter.txt"), "keep me");
    // One entry is the letter alone: the new folder is gone and its parent was left as it was.
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "Documents"), fs::directory_iterator()), 1);
}

TEST_F(ProfileLibrary, DeleteRemovesLinksInsideAProfileButNotWhatTheyPointTo)
{
    test::TempDir outside;
    outside.write("precious", "keep me");
    fs::create_directories(base / "p/sub");
    // The link lies below the profile's folder, so the recursive removal meets it and not the
    // check of the id.
    fs::create_symlink(outside.path(), base / "p/sub/link");
    EXPECT_TRUE(ok("delete_profile", { { "id", "p" } }).is_null());
    EXPECT_FALSE(fs::exists(base / "p"));
    EXPECT_EQ(test::read_file(outside / "precious"), "keep me");
}

} // namespace
} // namespace pellora
