#include "core/ports/check_port_available.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellora {

bool check_port_available(std::uint16_t port)
{
    int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // A program started while the socket is open must not inherit it: a listener kept alive in a child
    // would hold the port we were only testing.
    bool ok = fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
    int const on = 1;
    ok = ok && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok = ok && ::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
    ok = ok && ::listen(fd, 128) == 0;
    ::close(fd);
    return ok;
}

} // namespace pellora
