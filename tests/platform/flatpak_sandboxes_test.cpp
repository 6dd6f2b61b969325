// The running Flatpak instances as their files in the session's runtime folder describe them.
#include "platform/flatpak_sandboxes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"

namespace pellora::platform {
namespace {

std::string info(std::string const& app)
{
    return "[Application]\nname=" + app + "\n\n[Instance]\ninstance-path=/home/ann/.var/app/" + app + "\n";
}

TEST(FlatpakInstances, ReadsEachInstanceThatNamesItsAppAndNamespaceAndNothingElse)
{
    test::TempDir run;
    run.write(".flatpak/1/info", info("org.chromium.Chromium"));
    run.write(".flatpak/1/bwrapinfo.json", R"({"child-pid": 12, "pid-namespace": 4026532999})");
    // A pipe where a file belongs is never waited on, a link never followed, a huge file never read whole.
    run.write(".flatpak/2/info", info("org.mozilla.firefox"));
    ASSERT_EQ(mkfifo((run / ".flatpak/2/bwrapinfo.json").c_str(), 0600), 0);
    run.write(".flatpak/3/info", info("com.brave.Browser"));
    run.symlink(run / ".flatpak/1/bwrapinfo.json", ".flatpak/3/bwrapinfo.json");
    run.write(".flatpak/4/info", info("com.google.Chrome") + std::string(100 * 1024, '#'));
    run.write(".flatpak/4/bwrapinfo.json", R"({"pid-namespace": 4026532998})");
    // Without a namespace or an app there is nothing to tie a lock to.
    run.write(".flatpak/5/info", info("com.vivaldi.Vivaldi"));
    run.write(".flatpak/5/bwrapinfo.json", R"({"child-pid": 0})");
    run.write(".flatpak/6/info", "[Instance]\ninstance-path=/x\n");
    run.write(".flatpak/6/bwrapinfo.json", R"({"pid-namespace": 4026532997})");

    EXPECT_EQ(flatpak_instances(run.path()),
        (std::vector<FlatpakInstance> {
            { "org.chromium.Chromium", "/home/ann/.var/app/org.chromium.Chromium", 4026532999 } }));
    EXPECT_TRUE(flatpak_instances(run / "nothing-runs").empty());
}

} // namespace
} // namespace pellora::platform
