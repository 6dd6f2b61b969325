/*
 * Forks, lets the child prepare itself and compute a string, and carries that string back over a
 * pipe. The parent reads to the end of the pipe before it collects the child, whose exit status
 * decides whether the bytes count as an answer.
 */
#include "tests/support/run_in_child.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"

namespace pellora::test {

std::string run_in_child(std::function<bool()> const& prepare, std::function<std::string()> const& body)
{
    auto pipe = platform::open_pipe();
    if (!pipe)
        return "child failed";
    pid_t const pid = fork();
    if (pid == 0) {
        if (!prepare())
            _exit(3);
        auto answer = body();
        auto written = write(pipe->write.get(), answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 4);
    }
    // The parent's own write end goes first: while it is open, the reads below never see the end
    // of the pipe.
    pipe->write.close();
    std::string answer;
    char buffer[1024];
    for (;;) {
        auto n = read(pipe->read.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    pipe->read.close();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return answer;
}

} // namespace pellora::test
