#include "platform/process_table.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pellora::platform {
namespace {

// A `sleep` child with a recognisable command line, ended and reaped at the end of the test.
struct SleepingChild {
    pid_t pid;
    SleepingChild()
    {
        pid = fork();
        if (pid == 0) {
            // sleep ignores its own name, so the name can carry an argument with a blank.
            execl("/bin/sleep", "--user-data-dir=/tmp/with blank", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait until the child runs the new program.
        for (int i = 0; i < 200; ++i) {
            auto info = find_process(static_cast<std::uint32_t>(pid));
            if (info && info->name == "sleep" && info->args.size() == 2)
                break;
            usleep(5000);
        }
    }
    ~SleepingChild()
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

TEST(ProcessTable, FindsOneProcessWithItsArguments)
{
    SleepingChild child;
    auto info = find_process(static_cast<std::uint32_t>(child.pid));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "sleep");
    EXPECT_EQ(info->args, (std::vector<std::string> { "--user-data-dir=/tmp/with blank", "30" }));
}

TEST(ProcessTable, ListsEveryProcessIncludingThisOne)
{
    SleepingChild child;
    bool saw_self = false, saw_child = false;
    for (auto const& process : list_processes()) {
        saw_self |= process.pid == static_cast<std::uint32_t>(getpid());
        saw_child |= process.pid == static_cast<std::uint32_t>(child.pid) && process.args.size() == 2;
    }
    EXPECT_TRUE(saw_self);
    EXPECT_TRUE(saw_child);
}

TEST(ProcessTable, AnEndedProcessIsNotFound)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(find_process(static_cast<std::uint32_t>(pid)));
}

} // namespace
} // namespace pellora::platform
