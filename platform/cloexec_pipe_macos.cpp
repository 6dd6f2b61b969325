#include "platform/cloexec_pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace pellora::platform {

// macOS has no pipe2: the flag is set right after, which leaves a short window in which a program
// started by another thread could inherit the ends.
int cloexec_pipe(int fds[2])
{
    if (::pipe(fds) != 0)
        return -1;
    if (::fcntl(fds[0], F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(fds[1], F_SETFD, FD_CLOEXEC) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    return 0;
}

} // namespace pellora::platform
