/*
 * Checks how the browser's Local State file is read into profile names, session profiles and the
 * last used profile, and which profiles are then opened by default. Reading is lenient about
 * single entries but gives nothing at all when the text is not a JSON object. The result of the
 * read, present or not, is what the choice of default profiles takes as its input.
 */
#include "core/profile/local_state.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

TEST(LocalState, ReadsTheNamesTheSessionAndTheLastUsedProfile)
{
    test::TempDir data;
    data.write("Local State", R"({"browser": {"x": 1}, "profile": {
        "info_cache": {
            "Default": {"name": "Your Chromium", "avatar_icon": "chrome://theme/IDR_PROFILE_AVATAR_26"},
            "Profile 1": {"name": "Work"},
            "Profile 2": {"name": 7},
            "Broken": "not an object"
        },
        "last_active_profiles": ["Profile 1", 3, "Default"],
        "last_used": "Profile 1"
    }})");
    auto const state = read_local_state(data.path());
    ASSERT_TRUE(state);
    // "Profile 2" stays with an empty name because its entry is an object whose name is no string,
    // while "Broken" is no object and drops out.
    EXPECT_EQ(state->names,
        (std::map<std::string, std::string> {
            { "Default", "Your Chromium" }, { "Profile 1", "Work" }, { "Profile 2", "" } }));
    // The number 3 is skipped and the order of the remaining entries is kept.
    EXPECT_EQ(state->last_active, (std::vector<std::string> { "Profile 1", "Default" }));
    EXPECT_EQ(state->last_used, "Profile 1");
}

TEST(LocalState, MissingOrMalformedFilesGiveNothingAndTheDefaultProfileOpens)
{
    test::TempDir data;
    EXPECT_FALSE(read_local_state(data.path()));
    // The first text is broken JSON. The other two parse, but their top level is no object.
    for (auto const* text : { "{", "[]", "\"x\"" }) {
        data.write("Local State", text);
        EXPECT_FALSE(read_local_state(data.path())) << text;
    }
    // An object without a "profile" member is a successful read of an empty record, not a failed
    // read.
    data.write("Local State", R"({"signin": {}})");
    EXPECT_EQ(read_local_state(data.path()), LocalStateProfiles {});

    struct Case {
        char const* name;
        std::optional<LocalStateProfiles> state;
        std::vector<std::string> opened;
    };
    // The session list wins over the last used profile, and "Default" is the answer when both are
    // empty. In the last case "Profile 3" is therefore not opened.
    Case const cases[] = {
        { "no file", std::nullopt, { "Default" } },
        { "nothing recorded", LocalStateProfiles {}, { "Default" } },
        { "last used", LocalStateProfiles { {}, {}, "Profile 3" }, { "Profile 3" } },
        { "session first", LocalStateProfiles { {}, { "Profile 1", "Profile 2" }, "Profile 3" },
            { "Profile 1", "Profile 2" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profiles_opened_by_default(c.state), c.opened);
    }
}

} // namespace
} // namespace pellora
