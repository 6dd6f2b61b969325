#include "platform/spawn.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/process_table.h"
#include "platform/run_tool.h"
#include "tests/support/wait.h"

namespace pellora::platform {
namespace {

namespace fs = std::filesystem;

// The descriptors of a process as numbers, from /proc/<pid>/fd.
std::set<int> open_descriptors(std::string const& pid)
{
    std::set<int> fds;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/" + pid + "/fd", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        fds.insert(std::stoi(it->path().filename().string()));
    return fds;
}

// The descriptors this process would hand to a program it starts: those not closed on exec.
std::set<int> inheritable_descriptors()
{
    std::set<int> fds;
    for (int fd : open_descriptors("self")) {
        int const flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            fds.insert(fd);
    }
    return fds;
}

// Sleepers started by one test, found by an argument only they have and ended by their process ids.
struct Sleepers {
    std::vector<std::string> args { "60", "0." + std::to_string(getpid()) };

    std::vector<std::uint32_t> find() const
    {
        std::vector<std::uint32_t> pids;
        for (auto const& process : list_processes()) {
            if (process.args.size() == 3 && process.args[0] == "/bin/sleep"
                && std::equal(args.begin(), args.end(), process.args.begin() + 1))
                pids.push_back(process.pid);
        }
        return pids;
    }
    ~Sleepers()
    {
        for (auto pid : find())
            kill(static_cast<pid_t>(pid), SIGKILL);
    }
};

// A browser started while the port scan captures a tool's output on a worker thread must not keep that
// capture's pipe ends: it would hold them, and whatever they point at, for as long as it runs.
TEST(SpawnDetached, AProgramStartedWhileAToolRunsInheritsNoneOfItsPipes)
{
    Sleepers sleepers;
    std::atomic<bool> stop { false };
    std::atomic<int> captures { 0 };
    // A tool that cannot start makes and drops its pipes quickest, so the programs started meanwhile
    // meet as many captures as possible.
    std::thread capture([&] {
        while (!stop) {
            (void)run_tool("/nonexistent/tool", {});
            ++captures;
        }
    });
    int started = 0;
    for (int i = 0; i < 300; ++i) {
        if (spawn_detached("/bin/sleep", sleepers.args, Streams::Null))
            ++started;
    }
    stop = true;
    capture.join();
    ASSERT_EQ(started, 300);
    ASSERT_GT(captures, 0);

    // Each sleeper holds its three streams and what this process lets every program inherit, no more.
    auto expected = inheritable_descriptors();
    expected.insert({ 0, 1, 2 });
    // spawn_detached answers once exec has begun, and the kernel shows the new command line a moment
    // later, so the last sleepers may not be found by it yet.
    std::vector<std::uint32_t> pids;
    bool const all_found = test::wait_until([&] {
        pids = sleepers.find();
        return pids.size() == 300u;
    });
    ASSERT_TRUE(all_found) << pids.size() << " of 300 sleepers found";
    int leaking = 0;
    for (auto pid : pids) {
        auto const held = open_descriptors(std::to_string(pid));
        if (!std::includes(expected.begin(), expected.end(), held.begin(), held.end()))
            ++leaking;
    }
    EXPECT_EQ(leaking, 0) << "of " << pids.size() << " programs started during " << captures << " captures";
}

// A click's command ends right after it starts the browser: the browser is its child, but in a session of its
// own, with its streams on /dev/null and the signals as a new program expects them.
TEST(SpawnDetached, AProgramForACallerThatEndsIsItsChildInASessionOfItsOwn)
{
    char folder_template[] = "/tmp/pellora-spawn-XXXXXX";
    fs::path const folder = mkdtemp(folder_template);
    auto const record = folder / "record";
    struct sigaction ignore {
    }, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &before);
    auto const started = spawn_detached("/bin/sh",
        { "-c",
            "s=$(cut -d' ' -f6 /proc/$$/stat); i=$(sed -n 's/^SigIgn:\\t//p' /proc/$$/status); "
            "o=$(readlink /proc/$$/fd/1); echo \"$$ $s $i $o\" > "
                + record.string() + ".new; mv " + record.string() + ".new " + record.string() },
        Streams::Null, Detach::CallerEnds);
    sigaction(SIGTERM, &before, nullptr);
    ASSERT_TRUE(started) << started.error().message();
    ASSERT_TRUE(test::wait_until([&] { return fs::exists(record); }));
    std::ifstream in(record);
    pid_t pid = 0, session = 0;
    std::string ignored, output;
    in >> pid >> session >> ignored >> output;
    EXPECT_EQ(session, pid);
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1ull << (SIGTERM - 1)), 0u) << "SigIgn " << ignored;
    EXPECT_EQ(output, "/dev/null");
    int status = -1;
    EXPECT_EQ(waitpid(pid, &status, 0), pid) << "it is this process's child";
    auto const missing = spawn_detached("/nonexistent/browser", {}, Streams::Null, Detach::CallerEnds);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().value(), ENOENT);
    fs::remove_all(folder);
}

} // namespace
} // namespace pellora::platform
