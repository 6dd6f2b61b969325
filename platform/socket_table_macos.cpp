#include "platform/socket_table.h"

#include <algorithm>
#include <cerrno>
#include <libproc.h>
#include <netinet/in.h>
#include <netinet/tcp_fsm.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/proc_info.h>
#include <unordered_map>

#include "platform/expected.h"

namespace pellora::platform {

namespace {

// An unknown user gives 0 with a null result, so both are checked; the number then stands in for
// the name, as "501" for uid 501.
std::string user_name(uid_t uid)
{
    passwd entry {};
    passwd* result = nullptr;
    char buffer[1024];
    if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &result) == 0 && result)
        return result->pw_name;
    return std::to_string(uid);
}

// The socket of one descriptor, when it is a listening TCP socket or an unconnected, bound UDP socket.
std::optional<HeldSocket> listening_socket(pid_t pid, std::int32_t fd)
{
    socket_fdinfo info {};
    // The call returns the number of bytes it filled in; anything but the full structure means
    // there is no usable answer, for example because the descriptor was closed meanwhile.
    if (proc_pidfdinfo(pid, fd, PROC_PIDFDSOCKETINFO, &info, sizeof info) != sizeof info)
        return std::nullopt;
    auto const& socket = info.psi;
    if (socket.soi_family != AF_INET && socket.soi_family != AF_INET6)
        return std::nullopt;
    if (socket.soi_kind == SOCKINFO_TCP) {
        auto const& tcp = socket.soi_proto.pri_tcp;
        if (tcp.tcpsi_state != TSI_S_LISTEN)
            return std::nullopt;
        // insi_lport is an int carrying the port in network byte order, so it is cut to 16 bits
        // before ntohs: on a little-endian machine 0x901F becomes 0x1F90, which is 8080.
        auto const port = ntohs(static_cast<std::uint16_t>(tcp.tcpsi_ini.insi_lport));
        return HeldSocket { SocketProtocol::Tcp, port, static_cast<std::uint32_t>(pid), {}, {} };
    }
    if (socket.soi_kind == SOCKINFO_IN && socket.soi_protocol == IPPROTO_UDP) {
        auto const& in = socket.soi_proto.pri_in;
        // A foreign port means the socket is connected to one peer.
        if (in.insi_fport != 0)
            return std::nullopt;
        auto const port = ntohs(static_cast<std::uint16_t>(in.insi_lport));
        if (port == 0)
            return std::nullopt;
        return HeldSocket { SocketProtocol::Udp, port, static_cast<std::uint32_t>(pid), {}, {} };
    }
    return std::nullopt;
}

} // namespace

// libproc gives each process's descriptors and each socket's state; there is no table of sockets without
// their processes, so every socket listed here has one.
Expected<std::vector<HeldSocket>> list_held_sockets()
{
    std::vector<HeldSocket> out;
    int const bytes = proc_listpids(PROC_ALL_PIDS, 0, nullptr, 0);
    if (bytes <= 0)
        return last_failure();
    std::vector<pid_t> pids(static_cast<std::size_t>(bytes) / sizeof(pid_t) + 64);
    int const filled
        = proc_listpids(PROC_ALL_PIDS, 0, pids.data(), static_cast<int>(pids.size() * sizeof(pid_t)));
    if (filled <= 0)
        return last_failure();
    pids.resize(static_cast<std::size_t>(filled) / sizeof(pid_t));
    pids.erase(std::remove(pids.begin(), pids.end(), 0), pids.end());
    std::sort(pids.begin(), pids.end());

    std::unordered_map<uid_t, std::string> users;
    for (auto const pid : pids) {
        int const fd_bytes = proc_pidinfo(pid, PROC_PIDLISTFDS, 0, nullptr, 0);
        if (fd_bytes <= 0)
            continue;
        std::vector<proc_fdinfo> fds(static_cast<std::size_t>(fd_bytes) / sizeof(proc_fdinfo) + 16);
        int const got = proc_pidinfo(
            pid, PROC_PIDLISTFDS, 0, fds.data(), static_cast<int>(fds.size() * sizeof(proc_fdinfo)));
        if (got <= 0)
            continue;
        fds.resize(static_cast<std::size_t>(got) / sizeof(proc_fdinfo));
        std::sort(fds.begin(), fds.end(),
            [](proc_fdinfo const& a, proc_fdinfo const& b) { return a.proc_fd < b.proc_fd; });

        std::vector<HeldSocket> held;
        for (auto const& fd : fds) {
            if (fd.proc_fdtype != PROX_FDTYPE_SOCKET)
                continue;
            auto socket = listening_socket(pid, fd.proc_fd);
            if (socket && std::find(held.begin(), held.end(), *socket) == held.end())
                held.push_back(*socket);
        }
        if (held.empty())
            continue;
        proc_bsdshortinfo info {};
        if (proc_pidinfo(pid, PROC_PIDT_SHORTBSDINFO, 0, &info, sizeof info) != sizeof info)
            continue;
        auto user = users.find(info.pbsi_uid);
        if (user == users.end())
            user = users.emplace(info.pbsi_uid, user_name(info.pbsi_uid)).first;
        for (auto& socket : held) {
            socket.process_name = info.pbsi_comm;
            socket.user = user->second;
            out.push_back(std::move(socket));
        }
    }
    return out;
}

Expected<bool> process_holds_port(std::uint32_t pid, std::uint16_t port)
{
    auto const process = static_cast<pid_t>(pid);
    int const fd_bytes = proc_pidinfo(process, PROC_PIDLISTFDS, 0, nullptr, 0);
    if (fd_bytes <= 0)
        return errno == 0 ? failure(ESRCH) : last_failure();
    std::vector<proc_fdinfo> fds(static_cast<std::size_t>(fd_bytes) / sizeof(proc_fdinfo) + 16);
    int const got = proc_pidinfo(
        process, PROC_PIDLISTFDS, 0, fds.data(), static_cast<int>(fds.size() * sizeof(proc_fdinfo)));
    if (got <= 0)
        return errno == 0 ? failure(ESRCH) : last_failure();
    fds.resize(static_cast<std::size_t>(got) / sizeof(proc_fdinfo));
    for (auto const& fd : fds) {
        if (fd.proc_fdtype != PROX_FDTYPE_SOCKET)
            continue;
        if (auto socket = listening_socket(process, fd.proc_fd); socket && socket->port == port)
            return true;
    }
    return false;
}

} // namespace pellora::platform
