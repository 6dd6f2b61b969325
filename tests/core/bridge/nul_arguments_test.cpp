#include <gtest/gtest.h>

#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The system reads a path only up to its first NUL, so such a text would name another folder than the
// one sent: every command refuses it before its body runs, and nothing on disk changes.
TEST(NulArguments, RefusedByEveryCommandBeforeAnythingChanges)
{
    test::TempDir home;
    home.write("Documents/letter.txt", "keep me");
    home.write("work/Default/Preferences", "{}");
    test::CoreApp app { home.path() };
    auto const h = home.path().string();

    struct Case {
        char const* command;
        json arguments;
        char const* key;
    };
    Case const cases[] = {
        { "create_profile", { { "browser", "chrome" }, { "name", "W" }, { "baseDir", h + "/Documents\0"s } },
            "baseDir" },
        { "create_profile", { { "browser", "chrome" }, { "name", "W" }, { "baseDir", h + "\0"s } },
            "baseDir" },
        { "delete_source_profiles", { { "paths", json::array({ h + "/work\0 (copy)"s }) } }, "paths" },
        { "add_source", { { "path", h + "/work\0"s } }, "path" },
        { "delete_profile", { { "id", "\0"s } }, "id" },
        { "launch_source_profile", { { "path", h + "/work\0"s }, { "browser", "chrome" } }, "path" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.arguments.dump());
        auto reply = app.call(c.command, c.arguments);
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error(),
            "Invalid arguments for command "s + c.command + ": key " + c.key
                + " must not contain a NUL character");
    }
    EXPECT_EQ(test::read_file(home / "Documents/letter.txt"), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "Documents"), fs::directory_iterator()), 1);
    EXPECT_EQ(test::read_file(home / "work/Default/Preferences"), "{}");
    EXPECT_TRUE(app.context()
                    .state.sources.with([](ProfileSourceStore& store) { return store.sources.empty(); })
                    .value());
}

} // namespace
} // namespace pellora
