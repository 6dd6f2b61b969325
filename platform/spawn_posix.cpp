#include "platform/spawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"
#include "platform/expected.h"
#include "platform/io.h"

extern char** environ;

namespace pellora::platform {

namespace {

// Only async-signal-safe calls from here on: the process may have other threads.
[[noreturn]] void report_and_exit(int fd, int error)
{
    auto const written = ::write(fd, &error, sizeof error);
    (void)written;
    ::_exit(127);
}

[[noreturn]] void become_program(char const* program, char* const* argv, int report_fd, int null_fd)
{
    if (null_fd >= 0) {
        for (int stream = 0; stream < 3; ++stream) {
            // dup2 onto itself would keep the close-on-exec flag.
            int const done = null_fd == stream ? ::fcntl(stream, F_SETFD, 0) : ::dup2(null_fd, stream);
            if (done < 0)
                report_and_exit(report_fd, errno);
        }
    }
    // A session of its own, so the terminal's hang-up and the application's end do not reach it.
    ::setsid();
    // Signal handling as a freshly started program expects it, not as this process has set it up.
    struct sigaction default_action { };
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    for (int signal = 1; signal < 65; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            ::sigaction(signal, &default_action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(program, argv, environ);
    report_and_exit(report_fd, errno);
}

// The error number the program's start reported through the pipe, or 0 when the pipe closed without a
// word (exec succeeded and closed it).
int read_report(int fd)
{
    int error = 0;
    std::size_t received = 0;
    while (received < sizeof error) {
        auto const n = read_some(fd, reinterpret_cast<char*>(&error) + received, sizeof error - received);
        if (!n || *n == 0)
            break;
        received += *n;
    }
    return received == sizeof error ? error : 0;
}

// The start for a caller that ends right after it: one posix_spawn (a clone that shares the caller's memory
// until the exec) into a session of its own with default signal handling; exec failures are reported.
Expected<void> spawn_as_child(char const* program, char* const* argv, int null_fd)
{
    posix_spawnattr_t attributes;
    if (int const error = posix_spawnattr_init(&attributes); error != 0)
        return failure(error);
    posix_spawn_file_actions_t actions;
    if (int const error = posix_spawn_file_actions_init(&actions); error != 0) {
        posix_spawnattr_destroy(&attributes);
        return failure(error);
    }
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    int error = posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    for (int stream = 0; error == 0 && null_fd >= 0 && stream < 3; ++stream)
        error = posix_spawn_file_actions_adddup2(&actions, null_fd, stream);
    pid_t pid = 0;
    if (error == 0) {
        auto const starts = hold_program_start();
        error = posix_spawn(&pid, program, &actions, &attributes, argv, environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return failure(error);
    return {};
}

} // namespace

Expected<void> spawn_detached(std::filesystem::path const& program, std::vector<std::string> const& args,
    Streams streams, Detach detach)
{
    // Everything the children need is made before fork: after it they may not allocate.
    std::string const program_text = program.string();
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program_text.c_str()));
    for (auto const& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    UniqueFd null_fd;
    if (streams == Streams::Null) {
        null_fd = UniqueFd(::open("/dev/null", O_RDWR | O_CLOEXEC));
        if (!null_fd.valid())
            return last_failure();
    }
    if (detach == Detach::CallerEnds)
        return spawn_as_child(program_text.c_str(), argv.data(), null_fd.get());

    // The program's start is reported through this pipe: it closes without a word when exec succeeds
    // (close-on-exec), and carries the error number when it fails.
    auto report = open_pipe();
    if (!report)
        return tl::unexpected(report.error());

    auto starts = hold_program_start();
    pid_t const middle = ::fork();
    if (middle == 0) {
        // The go-between: starts the program and ends at once, so the program is handed to the
        // system's reaper instead of staying our child. It leaves by _exit, never through the lock's
        // release or any other destructor.
        pid_t const program_pid = ::fork();
        if (program_pid < 0)
            report_and_exit(report->write.get(), errno);
        if (program_pid == 0)
            become_program(program_text.c_str(), argv.data(), report->write.get(), null_fd.get());
        ::_exit(0);
    }
    int const fork_error = errno;
    starts.unlock();
    if (middle < 0)
        return failure(fork_error);

    report->write.close();
    null_fd.close();
    (void)retry_interrupted([&] { return ::waitpid(middle, nullptr, 0); });
    if (int const error = read_report(report->read.get()); error != 0)
        return failure(error);
    return {};
}

} // namespace pellora::platform
