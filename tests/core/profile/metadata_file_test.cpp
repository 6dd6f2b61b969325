/*
 * Checks the metadata file kept inside a profile folder, from its exact bytes to its failures and
 * its permissions. Most tests save a record, then look at the file itself or read it back and
 * compare the records. A base fixture supplies a fresh profile folder for each test. A second
 * fixture builds on it and sends the same work through the application's commands, where arguments
 * are decoded before the path is checked.
 */
#include "core/profile/metadata_file.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/bridge/dispatcher.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The order of the members matters: they are initialised from top to bottom, and each path is made
// from the one above it.
struct MetadataFile : ::testing::Test {
    test::TempDir root;
    fs::path profile = root.mkdir("profile");
    fs::path file = profile / ".profile-meta.json";

    // Lists all names in the profile folder, so a leftover temporary file would show up. The names
    // are sorted because a directory iterator promises no order.
    std::vector<std::string> folder_entries() const
    {
        std::vector<std::string> names;
        for (auto const& entry : fs::directory_iterator(profile))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(MetadataFile, AFolderWithoutTheFileReadsAsTheDefaultRecord)
{
    auto read = get_profile_metadata(profile.string());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, ProfileMetadata {});
}

std::string data_file(char const* name)
{
    return test::read_file(std::string(PELLORA_TEST_DATA) + "/profile/" + name);
}

TEST_F(MetadataFile, TheSavedTextIsThePrettyFormToTheByte)
{
    // The default record: 50 lines, the last the closing brace without a line feed after it.
    ASSERT_TRUE(save_profile_metadata(profile.string(), {}));
    auto const text = test::read_file(file);
    EXPECT_EQ(text, data_file("default_metadata.json"));
    // An opening brace, 48 members on a line each and a closing brace make 50 lines, so 49 line
    // feeds lie between them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 49);

    // Lists one element per line; "/" and non-ASCII as they are; quote, backslash and controls escaped.
    ProfileMetadata m;
    m.browser = "chrome";
    // The second tag puts every kind of character into one string: a slash, quotes, a two-byte
    // UTF-8 letter, a backslash, a tab and a control character without a short escape.
    m.tags = std::vector<std::string> { "work", "a/b \"\xC3\xA9\" \\ \t\x01" };
    // An empty list counts as set, unlike a list that was never assigned, which is written as
    // null.
    m.proxy_bypass_rules = std::vector<std::string> {};
    ASSERT_TRUE(save_profile_metadata(profile.string(), m));
    EXPECT_EQ(test::read_file(file), data_file("two_tags_metadata.json"));
}

TEST_F(MetadataFile, RefusesPathsThatAreNoFolders)
{
    auto const missing = (root / "missing").string();
    auto const plain = root.write("plain.txt", "x").string();
    EXPECT_EQ(get_profile_metadata(missing).error(), "Profile path does not exist: " + missing);
    EXPECT_EQ(get_profile_metadata(plain).error(), "Profile path is not a directory: " + plain);
    EXPECT_EQ(save_profile_metadata(missing, {}).error(), "Profile path does not exist: " + missing);
    EXPECT_EQ(save_profile_metadata(plain, {}).error(), "Profile path is not a directory: " + plain);
}

TEST_F(MetadataFile, UnreadableContentFailsWithTheReadersText)
{
    struct Case {
        std::string content;
        std::string error;
    };
    // Broken JSON and a repeated member are parse failures, the latter even though both values are
    // the same. Text that is not UTF-8 has a different prefix, "Failed to read".
    Case const cases[] = {
        { "{",
            "Failed to parse metadata: parse error at line 1, column 2: syntax error while parsing "
            "object key - "
            "unexpected end of input; expected string literal" },
        { "{\"notes\": \"a\",\n \"notes\": \"a\"}", "Failed to parse metadata: duplicate member \"notes\"" },
        { "{\"notes\": \"\xff\"}", "Failed to read metadata: the file is not valid UTF-8 text" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.content);
        root.write("profile/.profile-meta.json", c.content);
        EXPECT_EQ(get_profile_metadata(profile.string()).error(), c.error);
    }
}

TEST_F(MetadataFile, ASaveWritesTheWholeRecordAndDropsUnknownMembers)
{
    root.write("profile/.profile-meta.json", R"({"notes": "kept", "future": [1, 2], "emoji": "x"})");
    auto read = get_profile_metadata(profile.string());
    ASSERT_TRUE(read) << read.error();
    ProfileMetadata expected;
    expected.notes = "kept";
    expected.emoji = "x";
    EXPECT_EQ(*read, expected);

    // An unset member is not left out of the file: it is written as null, in its fixed place just
    // before "notes".
    read->emoji.reset();
    ASSERT_TRUE(save_profile_metadata(profile.string(), *read));
    auto const text = test::read_file(file);
    EXPECT_EQ(text.find("future"), std::string::npos);
    EXPECT_NE(text.find("  \"emoji\": null,\n  \"notes\": \"kept\",\n"), std::string::npos) << text;
    EXPECT_EQ(get_profile_metadata(profile.string()).value(), (ProfileMetadata { .notes = "kept" }));
    EXPECT_EQ(folder_entries(), (std::vector<std::string> { ".profile-meta.json" }));
}

TEST_F(MetadataFile, APathThroughALinkReadsAndWritesInsideTheTarget)
{
    auto const link = root.symlink(profile, "link");
    ProfileMetadata m;
    m.color = "red";
    ASSERT_TRUE(save_profile_metadata(link.string(), m));
    // symlink_status does not follow links, so this holds only if the file in the real folder is
    // itself a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(get_profile_metadata(link.string()).value(), m);
}

TEST_F(MetadataFile, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile)
{
    ProfileMetadata old;
    old.notes = "the old notes";
    ASSERT_TRUE(save_profile_metadata(profile.string(), old));
    auto const old_text = test::read_file(file);

    ProfileMetadata big;
    // 256 KiB is four times the 64 KiB limit set below, so the write must break off in the middle.
    big.notes = std::string(256 * 1024, 'n');
    // Root is not held back by permission bits, so the read-only case can fail as expected only in
    // a process without root's rights. That process must still be able to reach the folder.
    test::give_to_unprivileged(root.path().string());

    struct Case {
        char const* name;
        std::function<void()> limit; // run in the child before saving
        char const* error;
    };
    Case const cases[] = {
        // The file system refuses the file part way: the first bytes are written, the rest is not.
        { "file size limit",
            [] {
                // By default this signal ends the process. Once it is ignored, the write fails
                // with EFBIG instead, and its text "File too large" becomes the error that is
                // checked.
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit { 64 * 1024, 64 * 1024 };
                setrlimit(RLIMIT_FSIZE, &limit);
            },
            "Failed to write metadata: File too large" },
        { "read-only folder", [this] { chmod(profile.c_str(), 0500); },
            "Failed to write metadata: Permission denied" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The file size limit ends with the child, so neither the parent nor the next case is
        // bound by it. The error text is returned as a plain string.
        auto answer = test::run_unprivileged([&] {
            c.limit();
            auto saved = save_profile_metadata(profile.string(), big);
            return saved ? std::string("saved") : saved.error();
        });
        // Unlike the limit, a changed folder mode outlasts the child. Write permission has to come
        // back before the temporary folder can be cleaned up.
        chmod(profile.c_str(), 0700);
        EXPECT_EQ(answer, c.error);
        auto const now = test::read_file(file);
        // Comparing inside EXPECT_TRUE keeps a failure from printing texts of up to 256 KiB; the
        // message gives the two sizes instead.
        EXPECT_TRUE(now == old_text) << "the old file holds " << now.size() << " bytes instead of its own "
                                     << old_text.size();
        EXPECT_EQ(folder_entries(), (std::vector<std::string> { ".profile-meta.json" }));
    }
}

TEST_F(MetadataFile, OnlyTheOwnerMayReadTheFileBecauseItMayHoldAProxyPassword)
{
    // The mask keeps the permission bits and drops the file type that st_mode also carries.
    auto mode = [&] {
        struct stat info { };
        EXPECT_EQ(stat(file.c_str(), &info), 0);
        return info.st_mode & 0777;
    };
    ASSERT_TRUE(save_profile_metadata(profile.string(), {}));
    EXPECT_EQ(mode(), 0600u);
    // The existing file is opened up to 0644 first, so the second save must narrow the mode again
    // and not take over the one it finds.
    chmod(file.c_str(), 0644);
    ASSERT_TRUE(save_profile_metadata(profile.string(), { .proxy_password = "secret" }));
    EXPECT_EQ(mode(), 0600u);
}

// The two commands, through the bridge's argument decoding and path check.
struct MetadataCommands : MetadataFile {
    // The profile folder of the base fixture lies beside this home and not in it, which makes it
    // the path that the commands must refuse.
    fs::path home = root.mkdir("home");
    fs::path inside = root.mkdir("home/p");
    // Declared after home because it is built from that path.
    test::CoreApp app { home };

    Result<json> call(std::string const& name, json const& args) { return app.call(name, args); }
};

TEST_F(MetadataCommands, SaveAndGetGoThroughTheBridge)
{
    json metadata = { { "tags", { "a" } }, { "shortcut", 9 }, { "unknown", true } };
    auto saved = call(
        "save_profile_metadata_shared", { { "profilePath", inside.string() }, { "metadata", metadata } });
    ASSERT_TRUE(saved) << saved.error();
    // A successful save has no result of its own and answers with null.
    EXPECT_TRUE(saved->is_null());
    auto got = call("get_profile_metadata_shared", { { "profilePath", inside.string() } });
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ((*got)["tags"], json({ "a" }));
    EXPECT_EQ((*got)["shortcut"], 9);
    // 48 is the full set of the record's members. The unset ones are present too, and "unknown"
    // was not carried along.
    EXPECT_EQ(got->size(), 48u);

    EXPECT_EQ(call("get_profile_metadata_shared", { { "profilePath", profile.string() } }).error(),
        "Path must be within home directory or mounted volumes");
}

TEST_F(MetadataCommands, AMetadataValueThatCannotBeReadFailsBeforeThePathCheck)
{
    struct Case {
        json metadata;
        char const* error;
    };
    // The folder named in the calls below does not exist, so a path check that came first would
    // give another error. 256 is one more than a shortcut may hold.
    Case const cases[] = {
        { { { "shortcut", 256 } },
            "Invalid arguments for command save_profile_metadata_shared: key metadata must be a profile "
            "metadata "
            "object: invalid value for member \"shortcut\": expected an integer from 0 to 255" },
        { json::array(),
            "Invalid arguments for command save_profile_metadata_shared: key metadata must be a profile "
            "metadata "
            "object: expected a JSON object, found array" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.metadata.dump());
        EXPECT_EQ(call("save_profile_metadata_shared",
                      { { "profilePath", "/no/such/folder" }, { "metadata", c.metadata } })
                      .error(),
            c.error);
    }
    // A missing argument is also reported ahead of the bad path.
    EXPECT_EQ(call("save_profile_metadata_shared", { { "profilePath", "/no/such/folder" } }).error(),
        "Invalid arguments for command save_profile_metadata_shared: missing required key metadata");
}

} // namespace
} // namespace pellora
