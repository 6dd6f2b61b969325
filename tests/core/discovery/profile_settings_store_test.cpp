/*
 * Checks how per-profile settings turn into JSON text and back, and how a settings file is changed
 * one entry at a time. Parsing gives the entries it could read plus a damaged flag; writing gives
 * text or fails, and written text must parse back to equal entries. The file tests share a fixture
 * with a temporary folder, save through the store and then look at the result by reading the file,
 * listing the copies kept beside it or comparing its bytes.
 */
#include "core/discovery/profile_settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Sets two members and leaves the others unset, so the record differs from the default one, which
// a save takes as a removal.
ProfileMetadata look(std::string emoji, std::string group)
{
    ProfileMetadata metadata;
    metadata.emoji = std::move(emoji);
    metadata.group = std::move(group);
    return metadata;
}

TEST(ParseProfileSettings, KeepsEveryReadableEntryAndMarksWhatItLeftOut)
{
    struct Case {
        char const* name;
        char const* text;
        std::vector<std::string> keys;
        bool damaged;
    };
    // A fault inside one entry costs only that entry: with isPinned as the text "yes", "/a" is
    // dropped and "/b" stays. Where the text as a whole is cut short, or "profiles" is given twice
    // or is no object, nothing is kept.
    Case const cases[] = {
        { "two entries and another member", R"({"version": 1, "profiles": {"/a": {"emoji": "x"}, "/b": {}}})",
            { "/a", "/b" }, false },
        { "no profiles yet", R"({"profiles": {}})", {}, false },
        { "one entry of a wrong type", R"({"profiles": {"/a": {"isPinned": "yes"}, "/b": {"group": "g"}}})",
            { "/b" }, true },
        { "an entry that is no object", R"({"profiles": {"/a": [], "/b": {}}})", { "/b" }, true },
        { "cut short", R"({"profiles": {"/a": {}})", {}, true },
        { "profiles twice", R"({"profiles": {"/a": {}}, "profiles": {}})", {}, true },
        { "profiles not an object", R"({"profiles": []})", {}, true },
        { "empty text", "", {}, true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const parsed = parse_profile_settings(c.text);
        std::vector<std::string> keys;
        for (auto const& [key, metadata] : parsed.entries)
            keys.push_back(key);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(parsed.damaged, c.damaged);
    }
}

TEST(ProfileSettingsText, WritesOnlyTheSetMembersAndReadsBackTheSame)
{
    ProfileMetadata full = look("\xF0\x9F\xA6\x8A", "Work");
    // An empty list and false are set values, unlike members never assigned, so they must be
    // written as [] and false. The record of "/x" has nothing set and becomes {}.
    full.tags = std::vector<std::string> {};
    full.is_pinned = false;
    // The line feed and the quotes must be escaped in the JSON text and come back unescaped.
    full.notes = "line one\n\"quoted\"";
    ProfileSettings const entries { { "/home/ann/.config/chromium/Default", full }, { "/x", {} } };
    auto text = profile_settings_text(entries);
    ASSERT_TRUE(text);
    // Pins the exact bytes: two-space indentation, no final line feed, and a fixed member order
    // that does not follow the order of the assignments above.
    EXPECT_EQ(*text,
        "{\n  \"profiles\": {\n    \"/home/ann/.config/chromium/Default\": {\n      \"emoji\": "
        "\"\xF0\x9F\xA6\x8A\",\n"
        "      \"notes\": \"line one\\n\\\"quoted\\\"\",\n      \"group\": \"Work\",\n      \"tags\": [],\n"
        "      \"isPinned\": false\n    },\n    \"/x\": {}\n  }\n}");
    auto const back = parse_profile_settings(*text);
    EXPECT_FALSE(back.damaged);
    EXPECT_EQ(back.entries, entries);
}

struct SettingsStore : ::testing::Test {
    test::TempDir root;
    // Built from root, so it has to be declared after it.
    fs::path file = root / "profile_settings.json";

    std::vector<fs::path> damaged_copies() const
    {
        std::vector<fs::path> found;
        for (auto const& entry : fs::directory_iterator(root.path()))
            if (entry.path().filename().string().starts_with("profile_settings.json.damaged-"))
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(SettingsStore, SavesOneEntryAtATimeAndTheDefaultRecordRemovesIt)
{
    // A file that does not exist yet reads as no settings.
    EXPECT_TRUE(read_profile_settings(file).empty());
    ASSERT_TRUE(save_profile_settings(file, "/p/a", look("a", "Work")));
    ASSERT_TRUE(save_profile_settings(file, "/p/b", look("b", "Home")));
    // Saving a key again replaces its record, so the reading below shows "A" and still two
    // entries.
    ASSERT_TRUE(save_profile_settings(file, "/p/a", look("A", "Work")));
    EXPECT_EQ(read_profile_settings(file),
        (ProfileSettings { { "/p/a", look("A", "Work") }, { "/p/b", look("b", "Home") } }));

    // The default record leaves nothing to store, so the key itself goes.
    ASSERT_TRUE(save_profile_settings(file, "/p/a", {}));
    EXPECT_EQ(read_profile_settings(file), (ProfileSettings { { "/p/b", look("b", "Home") } }));
    struct stat st { };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits; only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(damaged_copies().empty());
}

TEST_F(SettingsStore, ADamagedFileIsKeptAsideAndItsReadableEntriesSurvive)
{
    struct Case {
        char const* name;
        std::string text;
        ProfileSettings kept;
    };
    Case const cases[] = {
        { "one bad entry",
            R"({"profiles": {"/p/bad": {"launchCount": -1}, "/p/good": {"emoji": "g", "group": "G"}}})",
            { { "/p/good", look("g", "G") } } },
        { "not JSON at all", "{\"profiles\": {\"/p/good\": {\"emoji\": \"g\"", {} },
        { "not UTF-8", "{\"profiles\": {\"/p/\xFF\": {}}}", {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites what the case before saved. Its copy is removed as well, so the single copy
        // counted below belongs to this case.
        root.write("profile_settings.json", c.text);
        for (auto const& copy : damaged_copies())
            fs::remove(copy);

        EXPECT_EQ(read_profile_settings(file), c.kept);
        EXPECT_TRUE(damaged_copies().empty()) << "reading alone changes nothing";

        // The first save after the damage keeps the copy, then writes the readable entries
        // together with the new one.
        ASSERT_TRUE(save_profile_settings(file, "/p/new", look("n", "N")));
        auto expected = c.kept;
        expected.emplace("/p/new", look("n", "N"));
        EXPECT_EQ(read_profile_settings(file), expected);
        auto const copies = damaged_copies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(test::read_file(copies[0]), c.text);
    }
}

TEST_F(SettingsStore, RefusesWhatItCannotSaveAndLeavesTheFileAsItWas)
{
    ASSERT_TRUE(save_profile_settings(file, "/p/a", look("a", "A")));
    auto const before = test::read_file(file);

    ProfileMetadata huge;
    // The notes alone are as long as the cap, so the JSON around them takes the text over it.
    huge.notes = std::string(kProfileSettingsCap, 'x');
    EXPECT_EQ(save_profile_settings(file, "/p/b", huge).error(),
        "Failed to save profile settings: the settings of all profiles together would be larger than 1 MiB");

    ProfileMetadata not_utf8;
    // The byte 0xFF occurs nowhere in valid UTF-8.
    not_utf8.notes = "\xFF";
    auto const bad = save_profile_settings(file, "/p/b", not_utf8);
    ASSERT_FALSE(bad);
    EXPECT_TRUE(bad.error().starts_with("Failed to save profile settings: ")) << bad.error();

    EXPECT_EQ(test::read_file(file), before);
    EXPECT_EQ(read_profile_settings(file).size(), 1u);
}

TEST_F(SettingsStore, ConcurrentSavesOfDifferentProfilesAreAllKept)
{
    // The eight saves change the same file. One that wrote from an outdated reading would drop
    // another's entry, and fewer than eight would be left.
    std::vector<std::thread> writers;
    for (int i = 0; i < 8; ++i)
        writers.emplace_back([this, i] {
            auto const key = "/p/" + std::to_string(i);
            EXPECT_TRUE(save_profile_settings(file, key, look(std::to_string(i), "G")));
        });
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(read_profile_settings(file).size(), 8u);
}

TEST(ProfileSettingsFile, LiesInTheApplicationDataFolder)
{
    test::TempDir home;
    EXPECT_EQ(profile_settings_file(test::folders_in(home.path())),
        home / ".local/share/pellora/profile_settings.json");
    // Asking for the path also makes the folder.
    EXPECT_TRUE(fs::is_directory(home / ".local/share/pellora"));
}

} // namespace
} // namespace pellora
