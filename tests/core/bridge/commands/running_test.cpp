#include <filesystem>
#include <gtest/gtest.h>

#include "platform/host_name.h"
#include "tests/support/core_app.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(CheckRunningProfiles, AnswersTheGivenPathsABrowserRunsOnInTheirOrder)
{
    test::TempDir home;
    test::CoreApp app { home.path() };
    // A browser of its own on a library folder (its lock), one on a profile of a data folder (its command
    // line), and folders nothing runs on.
    test::ProcessWithArguments browser(
        { "--user-data-dir=" + (home / "ud").string(), "--profile-directory=Work" });
    auto const library = home.mkdir("library");
    fs::create_symlink(platform::host_name() + "-" + std::to_string(browser.pid), library / "SingletonLock");
    home.write("ud/Local State", "{}");
    auto const work = home.mkdir("ud/Work");
    auto const idle = home.mkdir("ud/Default");

    auto answer = app.call("check_running_profiles",
        { { "paths",
            { idle.string(), work.string(), "/", (home / "gone").string(), library.string() + "/" } } });
    ASSERT_TRUE(answer) << answer.error();
    // Paths come back as they were sent; a relative one or a missing folder runs nothing.
    EXPECT_EQ(*answer, (json { work.string(), library.string() + "/" }));
    EXPECT_EQ(app.call("check_running_profiles", { { "paths", json::array() } }).value(), json::array());
}

} // namespace
} // namespace pellora
