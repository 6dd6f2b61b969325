/*
 * Sends signals to forked children and learns from waitpid how they ended.
 */
#include "platform/process_signal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pellora::platform {
namespace {

// Blocks until the child ends and reaps it; 0 means it was not ended by a signal.
int end_signal(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(ProcessSignal, DeliversTheSignalToOneProcess)
{
    struct Case {
        Signal signal;
        int number;
    };
    for (auto const& c : { Case { Signal::Terminate, SIGTERM }, Case { Signal::Kill, SIGKILL } }) {
        SCOPED_TRACE(c.number);
        pid_t const child = fork();
        // The child must never return into the test runner, so it waits here until a signal ends
        // it.
        if (child == 0) {
            for (;;)
                pause();
        }
        EXPECT_TRUE(send_signal(static_cast<std::uint32_t>(child), c.signal));
        EXPECT_EQ(end_signal(child), c.number);
    }
}

TEST(ProcessSignal, ReportsWhatCannotBeDelivered)
{
    pid_t const ended = fork();
    if (ended == 0)
        _exit(0);
    // Reaping comes first because an ended but unreaped process still accepts signals.
    waitpid(ended, nullptr, 0);
    EXPECT_FALSE(send_signal(static_cast<std::uint32_t>(ended), Signal::Terminate));
    // As a pid_t this would be a negative number, which names a process group.
    EXPECT_FALSE(send_signal(2147483648u, Signal::Terminate));
}

} // namespace
} // namespace pellora::platform
