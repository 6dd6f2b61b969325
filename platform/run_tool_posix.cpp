#include "platform/run_tool.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"
#include "platform/expected.h"
#include "platform/io.h"

extern char** environ;

namespace pellora::platform {

namespace {

// A pipe for one of the tool's outputs: the read end does not block, so both can be drained in turn.
Expected<PipeEnds> open_output_pipe()
{
    auto pipe = open_pipe();
    if (pipe && ::fcntl(pipe->read.get(), F_SETFL, ::fcntl(pipe->read.get(), F_GETFL) | O_NONBLOCK) != 0)
        return tl::unexpected(last_error());
    return pipe;
}

// This process's environment ("NAME=value" entries) with the changes made.
std::vector<std::string> changed_environment(EnvironmentChanges const& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view const text(*entry);
        auto const name = text.substr(0, text.find('='));
        bool const changed = std::any_of(
            changes.begin(), changes.end(), [&](auto const& change) { return change.first == name; });
        if (!changed)
            entries.emplace_back(text);
    }
    for (auto const& [name, value] : changes) {
        if (value)
            entries.push_back(name + "=" + *value);
    }
    return entries;
}

// Starts the program with its output going into the pipes; its pid. Fails with the system's error.
Expected<pid_t> spawn(std::filesystem::path const& program, std::vector<std::string> const& args,
    EnvironmentChanges const& changes, PipeEnds const& out, PipeEnds const& err)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto const& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    auto environment = changed_environment(changes);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), 2);

    // The tool starts with no blocked signals and the default SIGPIPE, whatever this thread has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipe_signal;
    sigemptyset(&none);
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // posix_spawn reports a program that cannot be executed (missing, not executable) as its result.
    int const error = [&] {
        auto const starts = hold_program_start();
        return posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    }();
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return failure(error);
    return pid;
}

// Appends what can be read now; false once the pipe is at its end or broken.
bool drain(int fd, std::string& sink)
{
    char buffer[16384];
    for (;;) {
        auto const n = read_some(fd, buffer, sizeof buffer);
        if (n && *n > 0) {
            sink.append(buffer, *n);
            continue;
        }
        return !n && (n.error().value() == EAGAIN || n.error().value() == EWOULDBLOCK);
    }
}

// True once the child has ended (and is reaped); its wait status goes into `status`.
bool reap(pid_t pid, int& status, int options)
{
    for (;;) {
        auto const r = retry_interrupted([&] { return waitpid(pid, &status, options); });
        if (r == pid)
            return true;
        if (r < 0) { // already reaped elsewhere (SIGCHLD ignored): nothing left to wait for
            status = -1;
            return true;
        }
        return false;
    }
}

} // namespace

Expected<ToolOutput> run_tool(std::filesystem::path const& program, std::vector<std::string> const& args,
    EnvironmentChanges const& changes)
{
    auto out = open_output_pipe();
    if (!out)
        return tl::unexpected(out.error());
    auto err = open_output_pipe();
    if (!err)
        return tl::unexpected(err.error());
    auto const spawned = spawn(program, args, changes, *out, *err);
    if (!spawned)
        return tl::unexpected(spawned.error());
    pid_t const pid = *spawned;
    out->write.close();
    err->write.close();

    ToolOutput result;
    std::array<pollfd, 2> fds { { { out->read.get(), POLLIN, 0 }, { err->read.get(), POLLIN, 0 } } };
    std::array<std::string*, 2> sinks { &result.out, &result.err };
    int status = 0;
    bool reaped = false;
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        int const ready = retry_interrupted([&] { return ::poll(fds.data(), fds.size(), 100); });
        if (ready < 0)
            break;
        if (ready == 0) {
            // Normally both pipes reach their end when the tool exits. Should a process the tool started
            // still hold them, stop once the tool itself is gone and what it wrote has been read.
            if (reap(pid, status, WNOHANG)) {
                reaped = true;
                for (std::size_t i = 0; i < fds.size(); ++i) {
                    if (fds[i].fd >= 0)
                        drain(fds[i].fd, *sinks[i]);
                }
                break;
            }
            continue;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            if (!drain(fds[i].fd, *sinks[i]))
                fds[i].fd = -1;
        }
    }
    // Closing our ends first means a tool still writing gets a broken pipe instead of blocking forever.
    out->read.close();
    err->read.close();
    if (!reaped)
        reap(pid, status, 0);
    result.status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace pellora::platform
