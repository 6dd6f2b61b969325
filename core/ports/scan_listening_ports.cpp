#include "core/ports/scan_listening_ports.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unistd.h>
#include <utility>

#include "core/log.h"
#include "core/ports/lsof_parser.h"
#include "core/ports/netstat_parser.h"
#include "core/ports/process_command.h"
#include "core/text.h"
#include "platform/run_tool.h"
#include "platform/socket_table.h"

namespace pellora {

namespace {

std::vector<std::string> const kLsofTcpArgs = { "-iTCP", "-P", "-n", "-sTCP:LISTEN" };
std::vector<std::string> const kLsofUdpArgs = { "-i", "UDP", "-P", "-n" };

class EntryList {
public:
    void add_socket(std::uint16_t port, char const* protocol, std::uint32_t pid, std::string process_name,
        std::string user)
    {
        if (!m_seen.emplace(port, pid, std::string()).second)
            return;
        auto command = get_process_command(pid).value_or(process_name);
        bool const is_pellora = pid == static_cast<std::uint32_t>(::getpid());
        m_entries.push_back({ port, protocol, pid, std::move(process_name), std::move(command),
            std::move(user), false, is_pellora });
    }

    // A socket the system shows without its process, because the process is another user's.
    void add_other_users(std::uint16_t port, char const* protocol, std::string user)
    {
        if (m_seen.emplace(port, 0, user).second)
            m_entries.push_back({ port, protocol, 0, "unknown", {}, std::move(user), true, false });
    }

    void add_socket(LsofSocket socket, char const* protocol)
    {
        add_socket(socket.port, protocol, socket.pid, std::move(socket.process_name), std::move(socket.user));
    }

    void add_unknown_tcp(std::uint16_t port)
    {
        if (m_seen.emplace(port, 0, std::string()).second)
            m_entries.push_back({ port, "TCP", 0, "unknown", {}, {} });
    }

    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] bool has_tcp_process() const
    {
        return std::ranges::any_of(
            m_entries, [](PortEntry const& e) { return e.protocol == "TCP" && e.pid != 0; });
    }

    // Callable only on an expiring list, since it moves the entries out; both scans use it as
    // their last step.
    [[nodiscard]] std::vector<PortEntry> sorted() &&
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
            [](PortEntry const& a, PortEntry const& b) { return a.port < b.port; });
        return std::move(m_entries);
    }

private:
    // One (port, pid) pair is listed once, whichever pass finds it first (IPv4 and IPv6 sockets of one
    // process, or a netstat tcp4 and tcp6 line, give one entry); sockets without their process, once per
    // port and owner.
    std::set<std::tuple<std::uint16_t, std::uint32_t, std::string>> m_seen;
    std::vector<PortEntry> m_entries;
};

// The same three passes over the kernel's table: held TCP sockets; when none of them has a visible
// process, every listening TCP port without its process (as netstat would list them); held UDP sockets.
// Sockets of other users' processes, which the table shows without their process, are listed as such
// whatever the rest holds.
std::vector<PortEntry> entries_of(std::vector<platform::HeldSocket>& sockets)
{
    using platform::SocketProtocol;
    EntryList entries;
    for (auto& socket : sockets) {
        if (socket.protocol == SocketProtocol::Tcp && socket.pid != 0)
            entries.add_socket(
                socket.port, "TCP", socket.pid, lossy_utf8(socket.process_name), lossy_utf8(socket.user));
    }
    for (auto const& socket : sockets) {
        if (socket.protocol == SocketProtocol::Tcp && socket.other_user)
            entries.add_other_users(socket.port, "TCP", lossy_utf8(socket.user));
    }
    if (!entries.has_tcp_process()) {
        log::get("pellora_lib::port_manager")
            ->warn("[PORT_SCAN] no listening TCP socket with a visible process, listing the ports alone");
        for (auto const& socket : sockets) {
            if (socket.protocol == SocketProtocol::Tcp && !socket.other_user)
                entries.add_unknown_tcp(socket.port);
        }
    }
    for (auto& socket : sockets) {
        if (socket.protocol != SocketProtocol::Udp)
            continue;
        if (socket.pid != 0)
            entries.add_socket(
                socket.port, "UDP", socket.pid, lossy_utf8(socket.process_name), lossy_utf8(socket.user));
        else if (socket.other_user)
            entries.add_other_users(socket.port, "UDP", lossy_utf8(socket.user));
    }
    return std::move(entries).sorted();
}

} // namespace

Result<std::vector<PortEntry>> scan_listening_ports(platform::PortTools const& tools)
{
    if (tools.kernel_sockets) {
        auto sockets = platform::list_held_sockets();
        if (sockets)
            return entries_of(*sockets);
        log::get("pellora_lib::port_manager")
            ->debug("[PORT_SCAN] the kernel's socket table cannot be read ({}), running lsof",
                sockets.error().message());
    }

    EntryList entries;

    auto tcp = platform::run_tool(tools.lsof, kLsofTcpArgs);
    if (!tcp)
        return fail("Failed to run lsof: " + error_text(tcp.error()));
    for (auto& socket : parse_lsof_tcp(tcp->out))
        entries.add_socket(std::move(socket), "TCP");

    if (entries.empty()) {
        log::get("pellora_lib::port_manager")
            ->warn("[PORT_SCAN] lsof returned 0 TCP results, trying netstat fallback");
        if (auto netstat = platform::run_tool(tools.netstat, tools.netstat_args)) {
            for (auto port : parse_netstat_listening(netstat->out, tools.netstat_port_separator))
                entries.add_unknown_tcp(port);
        }
    }

    if (auto udp = platform::run_tool(tools.lsof, kLsofUdpArgs)) {
        for (auto& socket : parse_lsof_udp(udp->out))
            entries.add_socket(std::move(socket), "UDP");
    }

    return std::move(entries).sorted();
}

} // namespace pellora
