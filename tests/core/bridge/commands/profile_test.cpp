/*
 * Checks where profile settings are kept and how they are read back, by sending commands through a
 * Dispatcher over a temporary home. A folder holding only browser files gets its settings in a
 * separate store keyed by resolved path, while a folder with a metadata file keeps them in that
 * file. The fixture lays out one folder of each kind plus one outside the home; the tests save
 * through the commands, then look at the disk, the store and the replies.
 */
#include "core/bridge/commands/profile.h"

#include <gtest/gtest.h>

#include "core/bridge/dispatcher.h"
#include "core/discovery/profile_settings_store.h"
#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator gives no fixed order; hidden files are included, so a stray
// metadata file would show up.
std::vector<std::string> entries_of(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ProfileSettingsCommands : ::testing::Test {
    // Has to be the first member: the paths below are created under it while the fixture is being
    // constructed.
    test::TempDir root;
    fs::path home = root.mkdir("home");
    // A browser's own profile: the browser's files only.
    fs::path browser_profile = root.mkdir("home/.config/chromium/Default");
    fs::path browser_file = root.write("home/.config/chromium/Default/Preferences", "{}");
    // A profile Pellora made, in a source folder: it carries our metadata file.
    fs::path own_profile = root.mkdir("home/Profiles/work");
    fs::path own_file = root.write("home/Profiles/work/.profile-meta.json", R"({"launchCount": 3})");
    fs::path outside = root.mkdir("elsewhere");
    // Declared before dispatcher, whose Context is built from it.
    AppState state;
    Dispatcher dispatcher { Context { state, test::folders_in(home), {} } };

    // A refusal while preparing and a failure while running both come back as the error of one
    // Result, so a test need not tell the two stages apart.
    Result<json> call(std::string const& name, json const& args)
    {
        auto prepared = dispatcher.prepare(name, args);
        if (!prepared)
            return fail(prepared.error());
        return run_call(*prepared);
    }

    Result<json> save(fs::path const& folder, json const& metadata)
    {
        return call(
            "save_source_profile_settings", { { "profilePath", folder.string() }, { "metadata", metadata } });
    }
};

TEST_F(ProfileSettingsCommands, ABrowsersFolderIsNeverWrittenItsSettingsGoToTheStoreByResolvedPath)
{
    // Saving goes through a link while the later read uses the real folder; both must reach the
    // same record.
    root.symlink(browser_profile, "home/link-to-default");
    auto saved = save(home / "link-to-default", { { "emoji", "\xF0\x9F\xA6\x8A" }, { "isPinned", true } });
    ASSERT_TRUE(saved) << saved.error();

    EXPECT_EQ(entries_of(browser_profile), std::vector<std::string> { "Preferences" });
    auto const store = read_profile_settings(profile_settings_file(test::folders_in(home)));
    ASSERT_EQ(store.size(), 1u);
    // The key is the canonical path, not the link that was sent, so one folder cannot gain a
    // second record under another name.
    EXPECT_EQ(store.begin()->first, fs::canonical(browser_profile).string());
    EXPECT_EQ(store.begin()->second.is_pinned, true);

    auto got = call("get_source_profile_settings", { { "profilePath", browser_profile.string() } });
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ((*got)["emoji"], "\xF0\x9F\xA6\x8A");
    // Only two settings were saved, yet the reply has 48 keys: this command answers the full
    // record, unlike the list command, which gives just what is set. A field added to the record
    // changes this number.
    EXPECT_EQ(got->size(), 48u);
}

TEST_F(ProfileSettingsCommands, AFolderWithOurMetadataFileKeepsItsSettingsThere)
{
    ASSERT_TRUE(save(own_profile, { { "group", "Work" }, { "launchCount", 3 } }));
    EXPECT_TRUE(read_profile_settings(profile_settings_file(test::folders_in(home))).empty());
    auto got = call("get_source_profile_settings", { { "profilePath", own_profile.string() } });
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ((*got)["group"], "Work");
    EXPECT_EQ((*got)["launchCount"], 3);

    // Cuts the metadata file down to a lone brace: reading it must then report a parse error, not
    // quietly answer defaults.
    root.write("home/Profiles/work/.profile-meta.json", "{");
    EXPECT_TRUE(call("get_source_profile_settings", { { "profilePath", own_profile.string() } })
                    .error()
                    .starts_with("Failed to parse metadata: "));
}

TEST_F(ProfileSettingsCommands, ListAnswersEveryCheckedFolderInTheOrderGiven)
{
    ASSERT_TRUE(save(browser_profile, { { "color", "#ef4444" } }));
    auto const missing = (home / "gone").string();
    // Five paths go in and two come out. The launchCount of 3 comes from the fixture's metadata
    // file, the colour from the store.
    auto listed = call("list_profile_settings",
        { { "paths",
            { own_profile.string(), outside.string(), missing, browser_profile.string(),
                (home / "Profiles").string() } } });
    ASSERT_TRUE(listed) << listed.error();
    // Folders outside the checked places, missing ones and those with nothing set are left out.
    EXPECT_EQ(*listed,
        json::parse(R"([{"path": ")" + own_profile.string() + R"(", "metadata": {"launchCount": 3}},
                        {"path": ")"
            + browser_profile.string() + R"(", "metadata": {"color": "#ef4444"}}])"));

    // Saving to the outside folder is an error, whereas listing it merely leaves it out.
    EXPECT_EQ(save(outside, json::object()).error(), "Path must be within home directory or mounted volumes");
}

} // namespace
} // namespace pellora
