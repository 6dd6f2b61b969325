/*
 * Checks that saving a profile's look touches only the look, both through the app's commands and
 * under concurrent writes to one record. The fixture tests save launch settings or start a
 * profile, save a look, then read the record back to see that both survived. Looks with a foreign
 * member or a wrongly typed value must be refused with an exact message. The last test skips the
 * app and has two threads update the same folder's record directly.
 */
#include "core/profile/profile_look.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "core/profile/metadata_file.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// isHidden is false on purpose: it lets the first test see how an unset mark is stored.
json const kLook
    = { { "emoji", "🦊" }, { "color", "#ef4444" }, { "group", "Work" }, { "tags", { "a", "b" } },
          { "notes", "n" }, { "isFavorite", true }, { "isPinned", true }, { "isHidden", false } };

// Members are built in the order they are declared: the script is written into home, and app then
// takes its path, so home must stay first.
struct SaveLook : ::testing::Test {
    test::TempDir home;
    // A browser that starts and ends at once: a start is counted in the record as with a real one.
    fs::path browser = home.write("bin/browser", "#!/bin/sh\nexit 0\n");
    test::CoreApp app { test::folders_in(home.path()),
        { { "chrome", "Google Chrome", "google", { browser } } } };

    // The script has to be executable before a test launches a profile; app was given only its
    // path, so setting the mode here is early enough.
    void SetUp() override { ::chmod(browser.c_str(), 0755); }

    // A failed call is reported as a test failure and gives a null json.
    json record(std::string const& path)
    {
        auto answer = app.call("get_source_profile_settings", { { "profilePath", path } });
        EXPECT_TRUE(answer) << answer.error();
        return answer ? *answer : json();
    }
};

TEST_F(SaveLook, ChangesOnlyTheLookSoAStartInBetweenKeepsItsCount)
{
    auto created = app.call("create_profile", { { "browser", "chrome" }, { "name", "Work" } });
    ASSERT_TRUE(created) << created.error();
    auto const path = (*created)["path"].get<std::string>();
    // Gives the record a member outside the look, whose survival is checked after the save.
    ASSERT_TRUE(app.call("save_launch_settings",
        { { "profilePath", path }, { "launchUrl", "https://a.test/" }, { "proxy", nullptr },
            { "proxyBypassRules", json::array() } }));

    // The details panel opens on the record; the profile is started before the look is saved.
    auto const opened = record(path);
    // The count starts out unset, so the 1 expected later can only come from the launch below.
    EXPECT_TRUE(opened["launchCount"].is_null());
    ASSERT_TRUE(app.call("launch_source_profile", { { "path", path }, { "browser", "chrome" } }));
    auto saved = app.call("save_profile_look", { { "profilePath", path }, { "look", kLook } });
    ASSERT_TRUE(saved) << saved.error();

    auto const now = record(path);
    EXPECT_EQ(now["launchCount"], 1);
    EXPECT_TRUE(now["lastOpened"].is_string());
    EXPECT_EQ(now["launchUrl"], "https://a.test/");
    EXPECT_EQ(now["browser"], "chrome");
    for (auto const& [key, value] : kLook.items()) {
        SCOPED_TRACE(key);
        // A cleared mark is unset, not false.
        EXPECT_EQ(now[key], value == false ? json(nullptr) : value);
    }

    // Cleared, the look leaves nothing behind; the rest stays.
    json const cleared = { { "emoji", "" }, { "tags", json::array() }, { "isFavorite", false } };
    // color is absent from this look and still ends up null below: a save replaces the whole look,
    // so a member left out is cleared just like an empty one.
    ASSERT_TRUE(app.call("save_profile_look", { { "profilePath", path }, { "look", cleared } }));
    auto const after = record(path);
    EXPECT_TRUE(after["emoji"].is_null());
    EXPECT_TRUE(after["tags"].is_null());
    EXPECT_TRUE(after["isFavorite"].is_null());
    EXPECT_TRUE(after["color"].is_null());
    EXPECT_EQ(after["launchCount"], 1);
}

TEST_F(SaveLook, ABrowsersOwnProfileKeepsItsLookInTheStoreBesideItsOtherSettings)
{
    auto const folder = home.mkdir(".config/chromium/Default");
    ASSERT_TRUE(app.call("save_source_profile_settings",
        { { "profilePath", folder.string() }, { "metadata", { { "launchUrl", "https://b.test/" } } } }));
    ASSERT_TRUE(app.call("save_profile_look", { { "profilePath", folder.string() }, { "look", kLook } }));
    auto const now = record(folder.string());
    EXPECT_EQ(now["launchUrl"], "https://b.test/");
    EXPECT_EQ(now["emoji"], "🦊");
    // The browser's folder is never written.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(SaveLook, RefusesWhatIsNotALook)
{
    auto const folder = home.mkdir("p");
    struct Case {
        json look;
        std::string error;
    };
    // launchCount is a real member of the record but not of the look; accepting it would let a
    // look overwrite the count of starts.
    Case const cases[] = {
        { { { "launchCount", 9 } },
            "Failed to save the profile's look: the look has no member \"launchCount\"" },
        { { { "tags", "a" } },
            "Failed to save the profile's look: invalid value for member \"tags\": expected an array of "
            "strings" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.look.dump());
        auto saved
            = app.call("save_profile_look", { { "profilePath", folder.string() }, { "look", c.look } });
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), c.error);
    }
}

// Each thread changes a different member of the same record, so a loss shows whenever one writes
// back a stale copy. If both read a count of 5 and the notes writer saved after the count had
// become 6, the record would return to 5 and end below 40.
TEST(UpdateProfileMetadata, WritersAtOnceNeverLoseEachOthersChanges)
{
    test::TempDir folder;
    constexpr int kEach = 40;
    auto const count_starts = [&] {
        for (int i = 0; i < kEach; ++i) {
            // The new count is worked out inside the callback from the record handed to it; a
            // count read beforehand could already be out of date.
            ASSERT_TRUE(update_profile_metadata(folder.path(),
                [](ProfileMetadata& record) { record.launch_count = record.launch_count.value_or(0) + 1; }));
        }
    };
    auto const save_notes = [&] {
        for (int i = 0; i < kEach; ++i) {
            ASSERT_TRUE(update_profile_metadata(folder.path(),
                [&](ProfileMetadata& record) { record.notes = record.notes.value_or("") + "x"; }));
        }
    };
    std::thread a(count_starts), b(save_notes);
    // Both writers must have finished before the record is read for the final totals.
    a.join();
    b.join();
    auto const record = get_profile_metadata(folder.path());
    ASSERT_TRUE(record);
    // All 40 increments and all 40 appended letters have to be there, whatever order the threads
    // ran in.
    EXPECT_EQ(record->launch_count, kEach);
    EXPECT_EQ(record->notes, std::string(kEach, 'x'));
}

} // namespace
} // namespace pellora
