#include "tests/support/unprivileged.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"

namespace pellora::test {

std::string run_unprivileged(std::function<std::string()> const& body)
{
    auto pipe = platform::open_pipe();
    if (!pipe)
        return "child failed";
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUid) != 0 || setuid(kUnprivilegedUid) != 0)
                _exit(3);
            // A process that changed its user is not dumpable, which makes its /proc entries root's; an
            // ordinary user's own processes are, and the user may look at them.
            (void)prctl(PR_SET_DUMPABLE, 1);
        }
        auto answer = body();
        auto written = write(pipe->write.get(), answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 4);
    }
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
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return answer;
}

void give_to_unprivileged(std::string const& path)
{
    if (geteuid() != 0)
        return;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        (void)lchown(it->path().c_str(), kUnprivilegedUid, kUnprivilegedUid);
    (void)lchown(path.c_str(), kUnprivilegedUid, kUnprivilegedUid);
}

} // namespace pellora::test
