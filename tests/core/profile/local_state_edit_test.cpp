/*
 * Checks that taking one profile folder out of a Local State text removes every mention of it and
 * leaves the rest alone. A table of inputs is run against the folder "Custom" and each result
 * compared as whole text, so member order and spacing count too. A second test covers text that is
 * refused. Edited text, no edit needed and an error are three separate outcomes.
 */
#include "core/profile/local_state_edit.h"

#include <gtest/gtest.h>

namespace pellora::profile_test {
namespace {

TEST(LocalStateWithout, TakesOutEveryMentionOfTheFolderAndKeepsTheRest)
{
    struct Case {
        char const* name;
        std::string_view text;
        std::optional<std::string> edited; // none when nothing names the folder
    };
    // As chromium writes it: compact, members in its order, the folder in five places.
    constexpr char kState[]
        = R"({"b":1.5,"profile":{"info_cache":{"Custom":{"name":"Person 2"},"Default":{"name":"Your Chromium"},)"
          R"("Profile 1":{"name":"Person 1"}},"last_active_profiles":["Custom"],"last_used":"Custom",)"
          R"("profiles_order":["Default","Profile 1","Custom"]},"variations_google_groups":{"Custom":[],"Default":[]}})";
    // In the first case last_used changes from Custom to Default, the first profile remaining,
    // while last_active_profiles stays as an empty array. Once info_cache is empty there is no
    // profile to point to, so last_used is dropped.
    Case const cases[] = {
        { "every place, last_used moves to the first profile left", kState,
            R"({"b":1.5,"profile":{"info_cache":{"Default":{"name":"Your Chromium"},"Profile 1":{"name":"Person 1"}},)"
            R"("last_active_profiles":[],"last_used":"Default","profiles_order":["Default","Profile 1"]},)"
            R"("variations_google_groups":{"Default":[]}})" },
        { "last_used goes with the only profile",
            R"({"profile":{"info_cache":{"Custom":{}},"last_used":"Custom","profiles_order":["Custom"]}})",
            R"({"profile":{"info_cache":{},"profiles_order":[]}})" },
        { "last_used of another profile stays",
            R"({"profile":{"info_cache":{"Custom":{},"Default":{}},"last_used":"Default"}})",
            R"({"profile":{"info_cache":{"Default":{}},"last_used":"Default"}})" },
        { "text not UTF-8-escaped is kept as it is", R"({"ü":"é","profile":{"info_cache":{"Custom":{}}}})",
            R"({"ü":"é","profile":{"info_cache":{}}})" },
        { "not named", R"({"profile":{"info_cache":{"Default":{}},"last_used":"Default"}})", std::nullopt },
        { "members of other types", R"({"profile":{"info_cache":[],"profiles_order":{},"last_used":3}})",
            std::nullopt },
        { "not a JSON object", "[1]", std::nullopt },
        { "not JSON", "{\"profile\":", std::nullopt },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto edited = local_state_without(c.text, "Custom");
        // The outer check rules out an error; the value inside is empty when nothing has to be
        // written, which includes text that is not JSON.
        ASSERT_TRUE(edited) << edited.error();
        EXPECT_EQ(*edited, c.edited);
    }
}

TEST(LocalStateWithout, RefusesWhatItCannotWriteBackAsItWasRead)
{
    // The 600 nested arrays are valid JSON and the folder is named after them, so depth alone
    // causes the refusal.
    auto const deep = std::string(600, '[') + std::string(600, ']');
    EXPECT_EQ(local_state_without(R"({"x":)" + deep + R"(,"profile":{"info_cache":{"Custom":{}}}})", "Custom")
                  .error(),
        "Local State is nested too deeply to be written back");
    // Bytes that are not UTF-8 make the file unreadable to the browser too: it starts afresh, so there is
    // nothing to take out.
    auto const broken
        = local_state_without("{\"x\":\"\xff\",\"profile\":{\"info_cache\":{\"Custom\":{}}}}", "Custom");
    ASSERT_TRUE(broken);
    EXPECT_EQ(*broken, std::nullopt);
}

} // namespace
} // namespace pellora::profile_test
