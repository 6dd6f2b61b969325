#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/bridge/dispatcher.h"
#include "core/files/folder_size.h"
#include "tests/support/core_app.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(FolderSize, CountsFilesButNeitherLinksNorWhatTheyPointTo)
{
    test::TempDir root;
    root.write("outside/big", std::string(5000, 'x'));
    root.write("p/a", std::string(100, 'a'));
    root.write("p/sub/deeper/b", std::string(20, 'b'));
    root.symlink(root / "outside", "p/folder-link");
    root.symlink(root / "outside/big", "p/sub/file-link");
    std::atomic<bool> stop = false;
    EXPECT_EQ(measure_folder_size(root / "p", stop).value(), 120u);
    EXPECT_EQ(measure_folder_size(root / "missing", stop).error(),
        "Failed to measure " + (root / "missing").string() + ": No such file or directory");
    stop = true;
    EXPECT_EQ(measure_folder_size(root / "p", stop).value(), std::nullopt);
}

// A mount point inside the tree: only root may mount, and the mount lives in a namespace of the child's
// own, so nothing of it outlives the test or shows to anyone else.
TEST(FolderSize, DoesNotCrossIntoAnotherMount)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    test::TempDir root;
    root.write("p/a", std::string(10, 'a'));
    root.mkdir("p/mnt");
    pid_t const child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", (root / "p/mnt").c_str(), "tmpfs", 0, "size=1m") != 0)
            _exit(2);
        if (FILE* f = fopen((root / "p/mnt/inside").c_str(), "w")) {
            fputs(std::string(1000, 'i').c_str(), f);
            fclose(f);
        }
        std::atomic<bool> stop = false;
        auto const size = measure_folder_size(root / "p", stop);
        _exit(size && *size == 10u ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the mounted file system was counted";
}

TEST(FolderSize, TheCommandsMeasureOnAWorkerAndACancelStopsIt)
{
    test::TempDir root;
    auto const home = root.mkdir("home");
    root.write("home/p/a", "12345");
    AppState state;
    Dispatcher dispatcher(Context { state, test::folders_in(home), {} });
    auto const call = [&](std::string const& name, json const& args) -> Result<json> {
        auto prepared = dispatcher.prepare(name, args);
        if (!prepared)
            return fail(prepared.error());
        return run_call(*prepared);
    };
    auto prepared = dispatcher.prepare(
        "measure_profile_size", { { "path", (home / "p").string() }, { "requestId", "1" } });
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->runs_on, RunsOn::Worker);
    EXPECT_EQ(run_call(*prepared).value(), (json { { "bytes", 5 } }));

    // The cancel overtook the measurement it names: it still stops it, and only it.
    ASSERT_TRUE(call("cancel_profile_size", { { "requestId", "2" } }));
    EXPECT_EQ(
        call("measure_profile_size", { { "path", (home / "p").string() }, { "requestId", "2" } }).value(),
        (json { { "cancelled", true } }));
    EXPECT_EQ(
        call("measure_profile_size", { { "path", (home / "p").string() }, { "requestId", "2" } }).value(),
        (json { { "bytes", 5 } }))
        << "a finished request's id is free again";
    EXPECT_EQ(call("measure_profile_size", { { "path", "/etc" }, { "requestId", "3" } }).error(),
        "Path must be within home directory or mounted volumes");
}

TEST(CancelRegistry, ACancelReachesItsRequestWhetherItRunsOrHasNotBegun)
{
    CancelRegistry registry;
    auto const running = registry.begin("a");
    registry.cancel("a");
    EXPECT_TRUE(running->load());
    registry.cancel("b");
    EXPECT_TRUE(registry.begin("b")->load());
    registry.end("a");
    EXPECT_FALSE(registry.begin("a")->load()) << "an ended id starts afresh";
}

} // namespace
} // namespace pellora
