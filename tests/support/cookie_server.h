// tests/support/cookie_server.h: a web server on 127.0.0.1 that sets a cookie and notes the cookies each
// request carried, to see which data a real browser opened a profile with.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellora::test {

class CookieServer {
public:
    // Listens on a free port of 127.0.0.1; every answer sets the persistent cookie "pellora=truth".
    CookieServer();
    ~CookieServer();
    CookieServer(CookieServer const&) = delete;
    CookieServer& operator=(CookieServer const&) = delete;

    // "http://127.0.0.1:<port><path>".
    [[nodiscard]] std::string address(std::string const& path) const;

    // The Cookie header of each request for `path` so far ("" for a request without cookies).
    [[nodiscard]] std::vector<std::string> cookies_sent_to(std::string const& path);

private:
    void serve();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::string>> m_requests; // path, Cookie header
    std::thread m_thread;
};

} // namespace pellora::test
