/*
 * Runs a TCP server on the loopback address that logs what its clients ask for. The constructor
 * binds a port and starts the acceptor thread, which gives each connection a thread of its own
 * running serve. That speaks HTTP or SOCKS5 depending on the kind and stores its records in
 * m_seen, which the mutex guards against the test reading it meanwhile. Waits for input are cut
 * into short polls, so the stop flag set by the destructor ends the threads.
 */
#include "tests/support/logging_servers.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellora::test {

namespace {

// How long one wait for a peer lasts before the stop flag is looked at again.
constexpr int kPollMs = 100;

// Reads exactly `size` bytes; none when the peer closed, failed or the server stops.
std::optional<std::string> read_exactly(int fd, std::size_t size, std::atomic<bool> const& stopping)
{
    std::string data;
    while (data.size() < size) {
        pollfd ready { fd, POLLIN, 0 };
        // Looked at before every wait, so a thread with a silent peer ends within about one poll
        // interval.
        if (stopping)
            return std::nullopt;
        auto const polled = poll(&ready, 1, kPollMs);
        if (polled < 0 && errno != EINTR)
            return std::nullopt;
        if (polled <= 0)
            continue;
        char buffer[512];
        // Never takes more than is still missing: later bytes stay in the socket for the next
        // call, which is how serve can pick a SOCKS5 message apart field by field. A size of 0
        // gives an empty string, not none.
        auto const n = read(fd, buffer, std::min(sizeof buffer, size - data.size()));
        if (n <= 0)
            return std::nullopt;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

// Reads an HTTP request's head (up to the blank line); none when the peer sent none.
std::optional<std::string> read_head(int fd, std::atomic<bool> const& stopping)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Bounds the memory a peer can use up by never sending the blank line.
        if (head.size() > 64 * 1024)
            return std::nullopt;
        // One byte at a time, so nothing after the blank line is consumed.
        auto byte = read_exactly(fd, 1, stopping);
        if (!byte)
            return std::nullopt;
        head += *byte;
    }
    return head;
}

// Without a line break, find gives npos and the whole text is returned.
std::string first_line(std::string const& head) { return head.substr(0, head.find("\r\n")); }

void write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may take only part of the bytes; the rest goes out in the next round, and an error
        // ends the attempt silently.
        auto const n = write(fd, bytes.data(), bytes.size());
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void answer_page(int fd, std::string const& request_line)
{
    auto const body = "<!doctype html><title>answered</title><p>" + request_line + "</p>";
    write_all(fd,
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body);
}

} // namespace

LoggingServer::LoggingServer(Kind kind)
    : m_kind(kind)
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    // The port stays 0, which lets the kernel choose a free one; getsockname below then writes the
    // chosen number into the same structure.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On a failure the port stays 0 and no thread starts; the destructor copes with both that and
    // a listener of -1.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 64) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept_loop(); });
}

LoggingServer::~LoggingServer()
{
    // The order matters: only the acceptor adds to m_connections, so it must have ended before the
    // list is walked, and the listener is closed once nobody polls it any more.
    m_stopping = true;
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (auto& connection : m_connections)
        connection.join();
    if (m_listener >= 0)
        close(m_listener);
}

std::vector<std::string> LoggingServer::seen() const
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

bool LoggingServer::saw(std::string const& text) const
{
    std::lock_guard lock(m_mutex);
    for (auto const& line : m_seen) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void LoggingServer::record(std::string line)
{
    std::lock_guard lock(m_mutex);
    m_seen.push_back(std::move(line));
}

void LoggingServer::accept_loop()
{
    while (!m_stopping) {
        pollfd ready { m_listener, POLLIN, 0 };
        if (poll(&ready, 1, kPollMs) <= 0)
            continue;
        int const fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Finished threads stay in the list until the destructor joins them. The descriptor is
        // closed here, so serve can return early at any point without leaking it.
        m_connections.emplace_back([this, fd] {
            serve(fd);
            close(fd);
        });
    }
}

void LoggingServer::serve(int fd)
{
    if (m_kind == Kind::Web || m_kind == Kind::HttpProxy) {
        auto head = read_head(fd, m_stopping);
        if (!head)
            return;
        auto const line = first_line(*head);
        // Recorded before the answer goes out, so a client that has its answer can rely on the
        // record being there.
        record(line);
        if (line.starts_with("CONNECT "))
            write_all(fd, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        else
            answer_page(fd, line);
        return;
    }
    // SOCKS5: the greeting, the CONNECT request, then the stream it carries.
    auto greeting = read_exactly(fd, 2, m_stopping);
    // The first byte is the protocol version, the second the number of authentication methods that
    // follow.
    if (!greeting || (*greeting)[0] != 5)
        return;
    // The offered methods are read only to get past them. The cast keeps a count above 127 from
    // turning negative.
    if (!read_exactly(fd, static_cast<unsigned char>((*greeting)[1]), m_stopping))
        return;
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // Method 0 means no authentication.
    write_all(fd, std::string("\x05\x00", 2));
    auto request = read_exactly(fd, 4, m_stopping);
    // The second byte is the command, and 1 is CONNECT; for other commands the connection ends
    // without a reply.
    if (!request || (*request)[1] != 1)
        return;
    std::string host;
    auto const type = (*request)[3];
    // Address types: 1 is four bytes of IPv4, 3 a host name after its length byte, 4 sixteen bytes
    // of IPv6.
    if (type == 1) {
        auto ip = read_exactly(fd, 4, m_stopping);
        if (!ip)
            return;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, ip->data(), text, sizeof text);
        host = text;
    } else if (type == 3) {
        auto size = read_exactly(fd, 1, m_stopping);
        auto name
            = size ? read_exactly(fd, static_cast<unsigned char>((*size)[0]), m_stopping) : std::nullopt;
        if (!name)
            return;
        host = *name;
    } else if (type == 4) {
        auto ip = read_exactly(fd, 16, m_stopping);
        if (!ip)
            return;
        char text[INET6_ADDRSTRLEN];
        inet_ntop(AF_INET6, ip->data(), text, sizeof text);
        // The brackets keep the colons of the address apart from the port, as in [::1]:443.
        host = "[" + std::string(text) + "]";
    } else {
        return;
    }
    auto port = read_exactly(fd, 2, m_stopping);
    if (!port)
        return;
    // The port comes high byte first: 0x01 0xBB gives 1 * 256 + 187 = 443.
    auto const number = static_cast<unsigned>(static_cast<unsigned char>((*port)[0])) << 8
        | static_cast<unsigned char>((*port)[1]);
    record("CONNECT " + host + ":" + std::to_string(number));
    // Reports success with an IPv4 address and port of all zeros, though no connection to the host
    // was made; the client now sends its request here.
    write_all(fd, std::string("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    // Whatever the browser sends through the tunnel: an HTTP request is answered, anything else (a TLS
    // greeting) is not.
    auto head = read_head(fd, m_stopping);
    if (!head)
        return;
    record(first_line(*head));
    answer_page(fd, first_line(*head));
}

} // namespace pellora::test
