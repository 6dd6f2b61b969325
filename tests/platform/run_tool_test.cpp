/*
 * Runs small real programs through run_tool and checks what comes back: the error when one cannot
 * start, otherwise its two output streams and exit status. Several tests end by making sure no
 * child process was left behind.
 */
#include "platform/run_tool.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "core/text.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace pellora::platform {
namespace {

// True when this process has no child left, running or unreaped.
bool no_children_left()
{
    // With WNOHANG, 0 means a child still runs and a pid means one was waiting to be reaped; only
    // a failure with ECHILD means there is none.
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(RunTool, AProgramThatCannotStartIsAnErrorWithTheSystemsText)
{
    test::TempDir dir;
    auto const not_executable = dir.write("tool.sh", "#!/bin/sh\necho hi\n");
    // Without the execute bit the file exists but cannot be started.
    chmod(not_executable.c_str(), 0644);
    struct Case {
        std::filesystem::path program;
        std::string text;
    };
    Case const cases[] = {
        { dir / "missing", "No such file or directory" },
        { not_executable, "Permission denied" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.program);
        auto result = run_tool(c.program, {});
        ASSERT_FALSE(result);
        EXPECT_EQ(error_text(result.error()), c.text);
    }
    EXPECT_TRUE(no_children_left());
}

TEST(RunTool, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    auto result = run_tool("/bin/echo", { "a  b", "$HOME", "*", "" });
    ASSERT_TRUE(result);
    // The empty last argument shows as the blank before the line feed.
    EXPECT_EQ(result->out, "a  b $HOME * \n");
    EXPECT_EQ(result->status, 0);
}

TEST(RunTool, TheToolGetsThisEnvironmentWithTheChangesMade)
{
    test::ScopedEnv env { "PELLORA_TEST_KEPT", "kept" };
    env.set("PELLORA_TEST_GONE", "there").set("PELLORA_TEST_NEW", "old value");
    // The form ${NAME-unset} prints "unset" only for a variable that does not exist, so one merely
    // emptied would fail.
    auto result = run_tool("/bin/sh",
        { "-c", "echo \"$PELLORA_TEST_KEPT|${PELLORA_TEST_GONE-unset}|$PELLORA_TEST_NEW\"" },
        { { "PELLORA_TEST_GONE", std::nullopt }, { "PELLORA_TEST_NEW", "new value" } });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->out, "kept|unset|new value\n");
}

TEST(RunTool, ReadsBothStreamsInFullAndReapsTheTool)
{
    // Far more than a pipe holds on each stream: a reader that drained one stream first would block.
    auto result = run_tool(
        "/bin/sh", { "-c", "head -c 1000000 /dev/zero; head -c 700000 /dev/zero >&2; echo end; exit 3" });
    ASSERT_TRUE(result);
    // The million zero bytes and the four of "end" with its line feed.
    EXPECT_EQ(result->out.size(), 1000004u);
    EXPECT_EQ(result->err.size(), 700000u);
    EXPECT_EQ(result->status, 3);
    EXPECT_TRUE(no_children_left());
}

TEST(RunTool, ReturnsWhenTheToolEndsEvenIfItsChildKeepsTheOutputOpen)
{
    // The background sleep inherits standard output and holds it open long after the shell has gone.
    auto result = run_tool("/bin/sh", { "-c", "sleep 300 & echo $!" });
    ASSERT_TRUE(result);
    auto const sleeper = std::stoi(result->out);
    // Succeeds only if the sleep outlived the call, and spares the machine its 300 seconds.
    EXPECT_EQ(kill(sleeper, SIGKILL), 0);
    EXPECT_EQ(result->status, 0);
    EXPECT_TRUE(no_children_left());
}

} // namespace
} // namespace pellora::platform
