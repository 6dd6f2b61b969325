/*
 * Asks the kernel for close-on-exec in the same call that creates each descriptor, so neither
 * function takes the program-start lock, and wraps the results in owning UniqueFd objects.
 */
#include "platform/cloexec.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/expected.h"

namespace pellora::platform {

Expected<PipeEnds> open_pipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return tl::unexpected(last_error());
    return PipeEnds { UniqueFd(fds[0]), UniqueFd(fds[1]) };
}

Expected<UniqueFd> open_socket(int domain, int type, int protocol)
{
    UniqueFd fd(::socket(domain, type | SOCK_CLOEXEC, protocol));
    if (!fd.valid())
        return tl::unexpected(last_error());
    return fd;
}

} // namespace pellora::platform
