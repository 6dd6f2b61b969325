/*
 * Runs a forked process that holds real sockets, so tests can scan for it and signal it. The child
 * opens its sockets, starts any listening children of its own and writes one line to a pipe; the
 * constructor blocks on that line, so the ports are already bound when it returns. Whether the
 * child has been reaped is shared by still_running(), wait_for_end() and the destructor, because
 * its number may belong to another process after that.
 */
#include "tests/core/ports/listener_child.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"
#include "tests/support/wait.h"

namespace pellora::test {

namespace {

// Opens one socket on the port; the bound port, or 0 on failure (the socket is then closed). The
// descriptor is kept in `fd` when one is given.
std::uint16_t open_socket(SocketSpec const& spec, std::uint16_t port, int* kept = nullptr)
{
    bool const v6 = spec.family == SocketSpec::IPv6Loopback;
    int const fd = socket(v6 ? AF_INET6 : AF_INET,
        (spec.protocol == SocketSpec::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    int const on = 1;
    // Has to be set before bind, or the port cannot be shared.
    if (spec.reuse_port)
        setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_storage storage {};
    socklen_t length;
    if (v6) {
        auto& a = reinterpret_cast<sockaddr_in6&>(storage);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        a.sin6_addr = in6addr_loopback;
        length = sizeof a;
    } else {
        auto& a = reinterpret_cast<sockaddr_in&>(storage);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof a;
    }
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    // getsockname overwrites the requested address with the bound one, so asking for port 0 yields
    // the port the system picked.
    if (bind(fd, address, length) != 0 || (spec.protocol == SocketSpec::Tcp && listen(fd, 16) != 0)
        || getsockname(fd, address, &length) != 0) {
        close(fd);
        return 0;
    }
    if (kept)
        *kept = fd;
    return ntohs(v6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                    : reinterpret_cast<sockaddr_in&>(storage).sin_port);
}

// Starts a child that closes `inherited`, listens on a port of its own and waits; "pid:port", or "" when
// it could not.
std::string start_listening_child(std::vector<int> const& inherited)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    pid_t const pid = fork();
    if (pid == 0) {
        // A forked copy of a listening socket would keep the parent's port open after the parent
        // has ended, and would make this process appear as a holder of it.
        for (int fd : inherited)
            close(fd);
        close(ends[0]);
        auto const port = open_socket({}, 0);
        auto const line = std::to_string(port) + "\n";
        (void)!write(ends[1], line.data(), line.size());
        close(ends[1]);
        for (;;)
            pause();
    }
    // With this copy of the write end closed, the read below sees the end of the pipe if the child
    // dies before it reports.
    close(ends[1]);
    std::string port;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n')
        port += c;
    close(ends[0]);
    // A failed fork leaves the port empty, and a child that could not listen reports "0".
    if (pid < 0 || port.empty() || port == "0")
        return {};
    return std::to_string(pid) + ":" + port;
}

// In the child: opens every socket and writes "p1 p2 ...\n" (or "failed\n") to the pipe.
[[noreturn]] void run_child(
    std::initializer_list<SocketSpec> sockets, bool ignore_terminate, ChildOptions const& options, int report)
{
    // Set before any children are started, since an ignored signal stays ignored across fork.
    if (ignore_terminate)
        signal(SIGTERM, SIG_IGN);
    if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) {
        (void)!write(report, "failed\n", 7);
        _exit(1);
    }
    std::vector<int> fds;
    std::string line;
    std::uint16_t previous = 0;
    for (auto const& spec : sockets) {
        std::vector<std::uint16_t> tries = spec.candidates;
        if (spec.same_port_as_previous)
            tries = { previous };
        if (tries.empty())
            tries = { 0 };
        std::uint16_t bound = 0;
        for (auto port : tries) {
            int fd = -1;
            // A result of 0 means this port could not be taken, so the next candidate is tried.
            if ((bound = open_socket(spec, port, &fd)) != 0) {
                fds.push_back(fd);
                break;
            }
        }
        if (bound == 0) {
            line = "failed";
            break;
        }
        line += (line.empty() ? "" : " ") + std::to_string(bound);
        previous = bound;
    }
    if (line != "failed") {
        // Divides ports from children: one socket and two children might give "8080 ; 4242:40001
        // 4243:40002". With no sockets the line is just " ;", which parses to no ports.
        line += " ;";
        for (int i = 0; i < options.listening_children; ++i) {
            auto const child = start_listening_child(fds);
            if (child.empty()) {
                line = "failed";
                break;
            }
            line += " " + child;
        }
    }
    line += "\n";
    (void)!write(report, line.data(), line.size());
    close(report);
    for (;;)
        pause();
}

} // namespace

ListenerChild::ListenerChild(
    std::initializer_list<SocketSpec> sockets, bool ignore_terminate, ChildOptions options)
{
    auto pipe = platform::open_pipe();
    if (!pipe)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        pipe->read.close();
        // Does not return, so the forked copy never goes on to run the test's own code.
        run_child(sockets, ignore_terminate, options, pipe->write.release());
    }
    pipe->write.close();
    std::string line;
    char c;
    // Ends at the newline, or at the end of the pipe if the child dies first.
    while (read(pipe->read.get(), &c, 1) == 1 && c != '\n')
        line += c;
    if (line == "failed")
        return;
    std::istringstream in(line);
    std::string word;
    bool children = false;
    while (in >> word) {
        if (word == ";") {
            children = true;
        } else if (!children) {
            m_ports.push_back(static_cast<std::uint16_t>(std::stoul(word)));
        } else {
            // "4242:40001" becomes pid 4242 and port 40001.
            auto const colon = word.find(':');
            m_children.push_back({ static_cast<pid_t>(std::stol(word.substr(0, colon))),
                static_cast<std::uint16_t>(std::stoul(word.substr(colon + 1))) });
        }
    }
}

ListenerChild::~ListenerChild()
{
    // The started children by their numbers, only while the child that started them still runs: they are
    // its children then (running or unreaped), so their numbers cannot have gone to other processes.
    siginfo_t state {};
    // WNOWAIT only looks, leaving an ended child to be reaped below; si_pid stays 0 while it still
    // runs.
    if (m_pid > 0 && !m_reaped
        && waitid(P_PID, static_cast<id_t>(m_pid), &state, WEXITED | WNOHANG | WNOWAIT) == 0
        && state.si_pid == 0) {
        for (auto const& child : m_children)
            kill(child.pid, SIGKILL);
    }
    if (m_pid <= 0 || m_reaped)
        return;
    // SIGKILL cannot be ignored, so the blocking wait ends even for a child that ignores the
    // terminate signal.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

bool ListenerChild::still_running()
{
    if (m_reaped)
        return false;
    // Up to 20 looks, 10 ms apart, so a child that survives costs about 200 ms.
    for (int i = 0; i < 20; ++i) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The status is dropped here, so a later wait_for_end() returns -1 rather than the
            // signal.
            m_reaped = true;
            return false;
        }
        poll(nullptr, 0, 10);
    }
    return true;
}

int ListenerChild::wait_for_end()
{
    if (m_reaped)
        return -1;
    int status = 0;
    bool const ended = wait_until([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; });
    // Not marked as reaped, which leaves the destructor to kill and reap it.
    if (!ended)
        return -1;
    m_reaped = true;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace pellora::test
