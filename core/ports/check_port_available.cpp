#include "core/ports/check_port_available.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/cloexec.h"

namespace pellora {

namespace {

enum class Bind { Free, Taken, NoSuchAddress };

// Opens a listener on the loopback address of the family at the port and closes it at once.
Bind try_listen(int family, std::uint16_t port)
{
    // Closed on exec: a program started while the socket is open must not inherit it, or a listener kept
    // alive in that program would hold the port we were only testing.
    auto const socket = platform::open_socket(family, SOCK_STREAM);
    if (!socket)
        return errno == EAFNOSUPPORT ? Bind::NoSuchAddress : Bind::Taken;
    int const fd = socket->get();
    int const on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return Bind::Taken;
    sockaddr_storage storage {};
    socklen_t length = 0;
    if (family == AF_INET6) {
        // Only [::1] itself: 127.0.0.1 is tried on its own.
        if (setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0)
            return Bind::Taken;
        auto& address = reinterpret_cast<sockaddr_in6&>(storage);
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        length = sizeof address;
    } else {
        auto& address = reinterpret_cast<sockaddr_in&>(storage);
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof address;
    }
    if (::bind(fd, reinterpret_cast<sockaddr const*>(&storage), length) != 0)
        return family == AF_INET6 && errno == EADDRNOTAVAIL ? Bind::NoSuchAddress : Bind::Taken;
    return ::listen(fd, 128) == 0 ? Bind::Free : Bind::Taken;
}

} // namespace

bool check_port_available(std::uint16_t port)
{
    if (try_listen(AF_INET, port) != Bind::Free)
        return false;
    // A machine without IPv6 (no [::1]) has nothing there that could hold the port.
    return try_listen(AF_INET6, port) != Bind::Taken;
}

} // namespace pellora
