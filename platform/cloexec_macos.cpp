#include "platform/cloexec.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/expected.h"

namespace pellora::platform {

namespace {

bool close_on_exec(UniqueFd const& fd) { return ::fcntl(fd.get(), F_SETFD, FD_CLOEXEC) == 0; }

} // namespace

// macOS has neither pipe2 nor SOCK_CLOEXEC: the flag is set right after, while this process's own starts
// wait. A program another library starts in that moment could still inherit the descriptor.
Expected<PipeEnds> open_pipe()
{
    auto const starts = hold_program_start();
    int fds[2];
    if (::pipe(fds) != 0)
        return tl::unexpected(last_error());
    PipeEnds ends { UniqueFd(fds[0]), UniqueFd(fds[1]) };
    if (!close_on_exec(ends.read) || !close_on_exec(ends.write))
        return tl::unexpected(last_error());
    return ends;
}

Expected<UniqueFd> open_socket(int domain, int type, int protocol)
{
    auto const starts = hold_program_start();
    UniqueFd fd(::socket(domain, type, protocol));
    if (!fd.valid() || !close_on_exec(fd))
        return tl::unexpected(last_error());
    return fd;
}

} // namespace pellora::platform
