/*
 * A small HTTP server on the loopback address that answers every request with the same page and
 * cookie. The constructor opens the listener and starts a thread running serve, which handles one
 * connection at a time and notes its path and Cookie header. The test's thread reads those notes
 * through cookies_sent_to, so both sides take m_lock. The destructor stops and joins the thread
 * before it closes the listener.
 */
#include "tests/support/cookie_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellora::test {

CookieServer::CookieServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at 0, so the system picks a free one and getsockname reads it back. If a
    // step fails, no thread starts and the port stays 0.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

CookieServer::~CookieServer()
{
    m_stop = true;
    // Joining first keeps serve from polling a descriptor that is already closed.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string CookieServer::address(std::string const& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> CookieServer::cookies_sent_to(std::string const& path)
{
    std::lock_guard lock(m_lock);
    std::vector<std::string> cookies;
    for (auto const& [requested, cookie] : m_requests) {
        if (requested == path)
            cookies.push_back(cookie);
    }
    return cookies;
}

void CookieServer::serve()
{
    while (!m_stop) {
        pollfd ready { m_listener, POLLIN, 0 };
        // The wait ends after 100 ms so that m_stop is looked at even when no client comes.
        if (::poll(&ready, 1, 100) != 1)
            continue;
        int const client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::string request;
        char buffer[4096];
        // Reading stops at the blank line that ends the headers, at 64 KiB, or after 5 seconds
        // without data.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd in { client, POLLIN, 0 };
            if (::poll(&in, 1, 5000) != 1)
                break;
            auto const n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // In "GET /a HTTP/1.1" the path is what lies between the first two spaces: "/a".
        auto const first_space = request.find(' ');
        auto const second_space = request.find(' ', first_space + 1);
        if (first_space != std::string::npos && second_space != std::string::npos) {
            auto const path = request.substr(first_space + 1, second_space - first_space - 1);
            std::string cookie;
            auto const header = request.find("\r\nCookie: ");
            if (header != std::string::npos) {
                // The line break and "Cookie: " are 2 + 8 = 10 characters.
                auto const start = header + 10;
                cookie = request.substr(start, request.find("\r\n", start) - start);
            }
            std::lock_guard lock(m_lock);
            m_requests.emplace_back(path, cookie);
        }
        std::string const body = "<!doctype html><title>cookie</title>";
        auto const answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n"
                            "Set-Cookie: pellora=truth; Max-Age=86400; Path=/\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        (void)!::write(client, answer.data(), answer.size());
        ::close(client);
    }
}

} // namespace pellora::test
