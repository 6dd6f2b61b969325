#include "core/ports/check_port_available.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/cloexec.h"

namespace pellora {

bool check_port_available(std::uint16_t port)
{
    // Closed on exec: a program started while the socket is open must not inherit it, or a listener kept
    // alive in that program would hold the port we were only testing.
    auto const socket = platform::open_socket(AF_INET, SOCK_STREAM);
    if (!socket)
        return false;
    int const fd = socket->get();
    int const on = 1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0
        && ::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0
        && ::listen(fd, 128) == 0;
}

} // namespace pellora
