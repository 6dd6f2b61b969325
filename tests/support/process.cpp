/*
 * Starts programs for tests and, where wanted, collects what they print. run_program reads both
 * outputs through pipes at the same time until both are closed, and reaps the child after that;
 * invoke is a thin layer over it. start_program returns at once and leaves the child to the
 * caller, while ProcessWithArguments ties a sleeping shell to an object's lifetime.
 */
#include "tests/support/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"
#include "platform/process_table.h"
#include "tests/support/exec_program.h"

namespace pellora::test {

ProcessResult run_program(std::vector<std::string> const& argv, std::chrono::milliseconds limit)
{
    auto const deadline = std::chrono::steady_clock::now() + limit;
    auto out_pipe = platform::open_pipe();
    auto err_pipe = platform::open_pipe();
    if (!out_pipe || !err_pipe)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The pipes' own descriptors close on exec; the copies made here do not.
        dup2(out_pipe->write.get(), 1);
        dup2(err_pipe->write.get(), 2);
        exec_program(argv);
    }
    // While this process still held the write ends, the reads below would never see the end of the
    // output.
    out_pipe->write.close();
    err_pipe->write.close();
    ProcessResult result;
    // Both pipes are watched together, because a child blocked on a full pipe that nobody reads
    // would never finish.
    pollfd fds[2] = { { out_pipe->read.get(), POLLIN, 0 }, { err_pipe->read.get(), POLLIN, 0 } };
    platform::UniqueFd* owners[2] = { &out_pipe->read, &err_pipe->read };
    std::string* sinks[2] = { &result.out, &result.err };
    int open_count = 2;
    while (open_count > 0) {
        int wait_ms = -1;
        if (limit.count() > 0) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The kill is sent once. After it the loop waits without a limit for the pipes to
            // close, so output already written is still collected.
            if (left.count() <= 0 && !result.timed_out) {
                result.timed_out = true;
                kill(pid, SIGKILL);
            }
            wait_ms = result.timed_out ? -1 : static_cast<int>(left.count());
        }
        if (poll(fds, 2, wait_ms) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report only POLLHUP, without POLLIN; the read then returns 0 and
            // the end is noticed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            auto n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                owners[i]->close();
                // poll passes over negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // A death by signal, the kill above included, is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

int start_program(std::vector<std::string> const& argv)
{
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only the two outputs are replaced; standard input stays that of this process.
        int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        dup2(null, 1);
        dup2(null, 2);
        exec_program(argv);
    }
    return pid;
}

ProcessResult invoke(
    std::string const& command, std::string const& json_arguments, std::chrono::milliseconds limit)
{
    std::vector<std::string> argv = { PELLORA_BINARY, "invoke", command };
    // Empty arguments are left out altogether and not passed as an empty string.
    if (!json_arguments.empty())
        argv.push_back(json_arguments);
    return run_program(argv, limit);
}

ProcessWithArguments::ProcessWithArguments(std::vector<std::string> const& args)
{
    // The trailing colon gives the shell something to do after sleep, so it does not replace
    // itself with sleep and lose its command line. The last sh fills $0, and the given arguments
    // follow it.
    std::vector<std::string> argv = { "/bin/sh", "-c", "sleep 30; :", "sh" };
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
        // A group of its own, numbered like the child, lets the destructor end the shell and its
        // sleep with one signal.
        setpgid(0, 0);
        exec_program(argv);
    }
    // Between fork and exec the child still shows this process's command line, so the table is
    // polled until the new one appears, for 400 * 5 ms = 2 seconds at most.
    for (int i = 0; i < 400; ++i) {
        auto info = platform::find_process(static_cast<std::uint32_t>(pid));
        if (info && info->args == argv)
            break;
        usleep(5000);
    }
}

ProcessWithArguments::~ProcessWithArguments()
{
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace pellora::test
