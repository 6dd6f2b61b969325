// tests/support/logging_servers.h: small servers on 127.0.0.1 that a test starts to see where a real
// browser sends its traffic: an HTTP proxy, a SOCKS5 proxy and a plain web server, each answering every
// page itself (a proxy never forwards anything) and recording what it was asked.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellora::test {

class LoggingServer {
public:
    enum class Kind {
        // Takes "GET http://host/path HTTP/1.1" (records that line) and "CONNECT host:port" (records it,
        // refuses the tunnel).
        HttpProxy,
        // Takes a SOCKS5 CONNECT without authentication (records "CONNECT host:port"), then answers the
        // HTTP request sent through it (records its request line).
        Socks5Proxy,
        // Answers "GET /path" (records the request line).
        Web,
    };

    explicit LoggingServer(Kind kind);
    ~LoggingServer();
    LoggingServer(LoggingServer const&) = delete;
    LoggingServer& operator=(LoggingServer const&) = delete;

    // 0 when the server could not listen.
    [[nodiscard]] std::uint16_t port() const { return m_port; }
    // Everything recorded so far, in order.
    [[nodiscard]] std::vector<std::string> seen() const;
    // Whether some record holds the text.
    [[nodiscard]] bool saw(std::string const& text) const;

private:
    void accept_loop();
    void serve(int fd);
    void record(std::string line);

    Kind m_kind;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_seen;
    std::vector<std::thread> m_connections; // joined at the end; each ends when its peer does or at stop
    std::thread m_acceptor;
};

} // namespace pellora::test
