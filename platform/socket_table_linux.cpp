#include "platform/socket_table.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/cloexec.h"
#include "platform/expected.h"
#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace {

// The kernel's socket states (include/net/tcp_states.h): a listening TCP socket, and a UDP socket that is
// not connected to a peer.
constexpr unsigned kTcpListen = 10;
constexpr unsigned kUnconnected = 7;

struct KernelSocket {
    SocketProtocol protocol;
    std::uint16_t port;
    std::uint64_t inode;
    std::uint32_t uid; // the socket's owner
};

// One dump of the sock_diag table: the sockets of a family and protocol in the given states.
std::error_code dump_sockets(int netlink, std::uint8_t family, SocketProtocol protocol, std::uint32_t states,
    std::vector<KernelSocket>& out)
{
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = family;
    message.request.sdiag_protocol = protocol == SocketProtocol::Tcp ? IPPROTO_TCP : IPPROTO_UDP;
    message.request.idiag_states = states;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (sendto(netlink, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
        return last_error();

    alignas(nlmsghdr) char buffer[32768];
    for (;;) {
        auto const received = retry_interrupted([&] { return recv(netlink, buffer, sizeof buffer, 0); });
        if (received < 0)
            return last_error();
        if (received == 0)
            return std::make_error_code(std::errc::connection_aborted);
        auto left = static_cast<int>(received);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE)
                return {};
            if (header->nlmsg_type == NLMSG_ERROR) {
                auto const* error = static_cast<nlmsgerr const*>(NLMSG_DATA(header));
                return system_error(error->error < 0 ? -error->error : EIO);
            }
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY
                || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                continue;
            auto const* socket = static_cast<inet_diag_msg const*>(NLMSG_DATA(header));
            auto const port = ntohs(socket->id.idiag_sport);
            // A UDP socket with a peer port is connected: it answers one peer, it does not listen.
            if (port == 0 || (protocol == SocketProtocol::Udp && socket->id.idiag_dport != 0))
                continue;
            out.push_back({ protocol, port, socket->idiag_inode, socket->idiag_uid });
        }
    }
}

// Runs the dumps in turn over one netlink socket; each is read to its NLMSG_DONE before the next
// request goes out, so their replies do not mix. The first failure ends the whole listing.
std::error_code kernel_sockets(std::vector<KernelSocket>& out)
{
    auto const opened = open_socket(AF_NETLINK, SOCK_DGRAM, NETLINK_SOCK_DIAG);
    if (!opened)
        return opened.error();
    UniqueFd const& netlink = *opened;
    struct Query {
        std::uint8_t family;
        SocketProtocol protocol;
        std::uint32_t states;
    };
    // States are passed as a bit mask: 1u << 10 is 1024 for listening, 1u << 7 is 128 for
    // unconnected.
    Query const queries[] = {
        { AF_INET, SocketProtocol::Tcp, 1u << kTcpListen },
        { AF_INET6, SocketProtocol::Tcp, 1u << kTcpListen },
        { AF_INET, SocketProtocol::Udp, 1u << kUnconnected },
        { AF_INET6, SocketProtocol::Udp, 1u << kUnconnected },
    };
    for (auto const& query : queries) {
        if (auto error = dump_sockets(netlink.get(), query.family, query.protocol, query.states, out))
            return error;
    }
    return {};
}

// "socket:[1234]", as /proc/<pid>/fd/<n> names a socket, gives 1234.
std::optional<std::uint64_t> socket_inode(std::string_view target)
{
    constexpr std::string_view prefix = "socket:[";
    if (!target.starts_with(prefix) || !target.ends_with(']'))
        return std::nullopt;
    std::uint64_t inode = 0;
    // For socket:[1234], 13 characters less the 8 of the prefix and the closing bracket leave 4
    // digits. An empty or partly numeric rest fails the check below.
    auto const digits = target.substr(prefix.size(), target.size() - prefix.size() - 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), inode);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return inode;
}

// The whole name must be a number that fits the type: "12" gives 12, while "self", "12a", ".." and
// a value too large give nothing.
template <class Number> std::optional<Number> number_name(char const* name)
{
    Number value {};
    std::string_view text(name);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The entries of a folder that are decimal numbers (process ids in /proc, descriptors in fd/), ascending.
template <class Number> std::vector<Number> numbered_entries(DIR* dir)
{
    std::vector<Number> numbers;
    while (auto const* entry = readdir(dir)) {
        if (auto number = number_name<Number>(entry->d_name))
            numbers.push_back(*number);
    }
    // readdir promises no order, and the listing's order by process and descriptor rests on this
    // sort; it compares numbers, so 9 comes before 10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Takes at most 256 bytes in a single read; a file that cannot be opened or read looks the same as
// an empty one.
std::string read_small_file(int dir, char const* name)
{
    UniqueFd fd(openat(dir, name, O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return {};
    char buffer[256];
    auto const n = read(fd.get(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The socket numbers (inodes) of the open descriptors of the process folder /proc/<pid>, each once, in
// descriptor order; none when its descriptors cannot be read.
std::optional<std::vector<std::uint64_t>> socket_inodes_of(int process)
{
    UniqueFd fds(openat(process, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fds.valid())
        return std::nullopt;
    std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(fds.get()), closedir);
    if (!listing)
        return std::nullopt;
    (void)fds.release();
    std::vector<std::uint64_t> inodes;
    for (auto const fd : numbered_entries<int>(listing.get())) {
        char target[64];
        auto const length
            = readlinkat(dirfd(listing.get()), std::to_string(fd).c_str(), target, sizeof target);
        if (length <= 0)
            continue;
        auto inode = socket_inode(std::string_view(target, static_cast<std::size_t>(length)));
        if (inode && std::find(inodes.begin(), inodes.end(), *inode) == inodes.end())
            inodes.push_back(*inode);
    }
    return inodes;
}

// Remembers each user it has looked up, so many processes of one owner cost a single lookup. A
// returned reference stays good as more users are added, since unordered_map does not move its
// elements.
class UserNames {
public:
    std::string const& of(uid_t uid)
    {
        auto found = m_names.find(uid);
        if (found != m_names.end())
            return found->second;
        passwd entry {};
        passwd* result = nullptr;
        char buffer[1024];
        // pw_name points into the local buffer, so it is copied at once. An unknown user gives 0
        // with a null result, hence both checks; uid 1000 then becomes "1000".
        std::string name = getpwuid_r(uid, &entry, buffer, sizeof buffer, &result) == 0 && result
            ? std::string(result->pw_name)
            : std::to_string(uid);
        return m_names.emplace(uid, std::move(name)).first->second;
    }

private:
    std::unordered_map<uid_t, std::string> m_names;
};

} // namespace

Expected<std::vector<HeldSocket>> list_held_sockets()
{
    std::vector<KernelSocket> sockets;
    if (auto error = kernel_sockets(sockets))
        return tl::unexpected(error);
    std::vector<HeldSocket> out;
    std::unordered_map<std::uint64_t, std::size_t> by_inode;
    for (std::size_t i = 0; i < sockets.size(); ++i)
        by_inode.emplace(sockets[i].inode, i);
    std::vector<bool> held(sockets.size(), false);

    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return last_failure();
    UserNames users;
    for (auto const pid : numbered_entries<std::uint32_t>(proc.get())) {
        auto const pid_text = std::to_string(pid);
        UniqueFd process(openat(dirfd(proc.get()), pid_text.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!process.valid())
            continue;
        auto const inodes = socket_inodes_of(process.get());
        if (!inodes)
            continue;
        std::vector<std::size_t> found; // indexes into `sockets`, in descriptor order, each once
        for (auto const inode : *inodes) {
            auto socket = by_inode.find(inode);
            if (socket != by_inode.end()
                && std::find(found.begin(), found.end(), socket->second) == found.end())
                found.push_back(socket->second);
        }
        if (found.empty())
            continue;
        auto name = read_small_file(process.get(), "comm");
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        struct stat owner { };
        if (fstat(process.get(), &owner) != 0)
            continue;
        auto const& user = users.of(owner.st_uid);
        for (auto const index : found) {
            held[index] = true;
            out.push_back({ sockets[index].protocol, sockets[index].port, pid, name, user });
        }
    }
    // What no visible process holds: another user's (their processes' descriptors cannot be looked at),
    // or, for one of this user's own, a process out of sight (another process namespace).
    auto const own = geteuid();
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (held[i])
            continue;
        bool const others = sockets[i].uid != own;
        out.push_back({ sockets[i].protocol, sockets[i].port, 0, {},
            others ? users.of(sockets[i].uid) : std::string(), others });
    }
    return out;
}

Expected<bool> process_holds_port(std::uint32_t pid, std::uint16_t port)
{
    std::vector<KernelSocket> sockets;
    if (auto error = kernel_sockets(sockets))
        return tl::unexpected(error);
    UniqueFd process(open(("/proc/" + std::to_string(pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!process.valid())
        return errno == ENOENT ? failure(ESRCH) : last_failure();
    auto const inodes = socket_inodes_of(process.get());
    if (!inodes)
        return errno == ENOENT ? failure(ESRCH) : last_failure();
    for (auto const& socket : sockets) {
        if (socket.port == port && std::find(inodes->begin(), inodes->end(), socket.inode) != inodes->end())
            return true;
    }
    return false;
}

} // namespace pellora::platform
