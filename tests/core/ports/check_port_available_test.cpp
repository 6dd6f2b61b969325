#include "core/ports/check_port_available.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/cloexec.h"
#include "tests/core/ports/listener_child.h"

namespace pellora {
namespace {

// A port that was free a moment ago: bound by the system's choice, then released.
std::uint16_t free_port()
{
    auto const socket = platform::open_socket(AF_INET, SOCK_STREAM);
    if (!socket)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(socket->get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(socket->get(), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST(CheckPortAvailable, FalseWhileAProcessListensOnThePortOnEitherLoopbackAddress)
{
    for (auto family : { test::SocketSpec::IPv4Loopback, test::SocketSpec::IPv6Loopback }) {
        SCOPED_TRACE(family == test::SocketSpec::IPv4Loopback ? "127.0.0.1" : "[::1]");
        test::ListenerChild listener({ { .protocol = test::SocketSpec::Tcp, .family = family } });
        ASSERT_EQ(listener.ports().size(), 1u);
        EXPECT_FALSE(check_port_available(listener.ports()[0]));
    }
}

TEST(CheckPortAvailable, TrueForAFreePortWhichStaysFree)
{
    auto const port = free_port();
    EXPECT_TRUE(check_port_available(port));
    // The check's own listener is gone: the port can be taken right after.
    test::ListenerChild listener({ { .candidates = { port } } });
    EXPECT_EQ(listener.ports(), (std::vector<std::uint16_t> { port }));
}

} // namespace
} // namespace pellora
