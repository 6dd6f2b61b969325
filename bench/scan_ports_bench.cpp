// Benchmark of scan_ports with each listener's owner (working folder, control groups, connections): 50, 500
// and 3,000 listening sockets, held by processes of four sockets each (three TCP listeners and one UDP
// socket, all on 127.0.0.1), a quarter of the TCP listeners with a client connected. The scan reads the
// kernel's socket table; beside it run the same scan through lsof (the fallback, at the smallest size), the
// two lsof runs alone, and `ss -ltnupH`, the least any tool needs to list the same sockets with their
// processes on Linux. Prints the median of several runs of each, the ratios, and whether the scan stays
// within 1.5 times ss at every size.
//
//   build/bench/bench_scan_ports [runs]
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/ports/scan_listening_ports.h"
#include "platform/run_tool.h"

namespace {

constexpr int kTcpPerProcess = 3;
constexpr int kUdpPerProcess = 1;
constexpr int kSocketsPerProcess = kTcpPerProcess + kUdpPerProcess;

// A socket on 127.0.0.1 at a port the system picks; TCP ones listen. The first TCP listener of every
// fourth holder gets a client of its own connected (the holder keeps both ends), so there are connections
// to count. Its port, 0 when it could not be opened.
std::uint16_t open_socket(int type, bool with_client)
{
    int const fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    std::uint16_t const port = ntohs(address.sin_port);
    if (type != SOCK_STREAM)
        return port;
    if (listen(fd, 16) != 0)
        return 0;
    if (!with_client)
        return port;
    int const client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return client >= 0 && connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? port
                                                                                                      : 0;
}

// One entry of a scan: a process holding a TCP and a UDP socket on the same port is one entry, by design.
using Held = std::set<std::pair<std::uint16_t, pid_t>>;

// Forks the holders; each reports the ports of its sockets when they are open, then waits to be killed.
// `sockets` in all: four for each holder, fewer (TCP first) for the last one. `held` gets what a scan
// should list of them: one entry per port and process.
std::vector<pid_t> start_holders(int processes, int sockets, Held& held)
{
    std::vector<pid_t> holders;
    for (int i = 0; i < processes; ++i) {
        int const own = std::min(kSocketsPerProcess, sockets - i * kSocketsPerProcess);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            break;
        pid_t const pid = fork();
        if (pid == 0) {
            std::uint16_t ports[kSocketsPerProcess] = {};
            for (int t = 0; t < kTcpPerProcess && t < own; ++t)
                ports[t] = open_socket(SOCK_STREAM, t == 0 && i % 4 == 0);
            for (int u = 0; u < kUdpPerProcess && kTcpPerProcess + u < own; ++u)
                ports[kTcpPerProcess + u] = open_socket(SOCK_DGRAM, false);
            (void)!write(fds[1], ports, sizeof ports);
            for (;;)
                pause();
        }
        close(fds[1]);
        std::uint16_t ports[kSocketsPerProcess] = {};
        bool const answered = read(fds[0], ports, sizeof ports) == static_cast<ssize_t>(sizeof ports);
        close(fds[0]);
        holders.push_back(pid);
        bool ok = answered;
        for (int s = 0; s < own; ++s) {
            ok = ok && ports[s] != 0;
            held.emplace(ports[s], pid);
        }
        if (!ok) {
            std::fprintf(stderr, "a holder could not open its sockets\n");
            break;
        }
    }
    return holders;
}

void stop_holders(std::vector<pid_t> const& holders)
{
    for (auto pid : holders)
        kill(pid, SIGKILL);
    for (auto pid : holders)
        waitpid(pid, nullptr, 0);
}

struct Cost {
    double wall_ms = 0;
    double cpu_ms = 0; // this process and the tools it started and reaped, user and system time
};

double cpu_ms_so_far()
{
    auto ms = [](timeval const& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    rusage self {}, children {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

Cost measure(std::function<void()> const& work)
{
    auto const cpu = cpu_ms_so_far();
    auto const start = std::chrono::steady_clock::now();
    work();
    return { std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        cpu_ms_so_far() - cpu };
}

// The median wall and CPU times of the runs, each taken on its own.
Cost median(std::vector<Cost> costs)
{
    Cost result;
    auto const middle = costs.size() / 2;
    std::nth_element(costs.begin(), costs.begin() + middle, costs.end(),
        [](Cost const& a, Cost const& b) { return a.wall_ms < b.wall_ms; });
    result.wall_ms = costs[middle].wall_ms;
    std::nth_element(costs.begin(), costs.begin() + middle, costs.end(),
        [](Cost const& a, Cost const& b) { return a.cpu_ms < b.cpu_ms; });
    result.cpu_ms = costs[middle].cpu_ms;
    return result;
}

struct Figures {
    Cost scan, lsof_scan, lsof, ss;
    bool complete = false;
};

// One size: the holders started, the scans measured round after round, the holders ended.
Figures run_size(int sockets, int runs, bool with_lsof_scan)
{
    int const processes = (sockets + kSocketsPerProcess - 1) / kSocketsPerProcess;
    Figures figures;
    Held expected;
    auto const holders = start_holders(processes, sockets, expected);
    if (static_cast<int>(holders.size()) != processes) {
        stop_holders(holders);
        return figures;
    }
    // Check once that the scan lists every port of every holder, with its owner.
    Held seen;
    std::size_t owned = 0;
    auto const tools = pellora::platform::port_tools();
    if (auto entries = pellora::scan_listening_ports(tools)) {
        for (auto const& entry : *entries) {
            auto const key = std::pair { entry.port, static_cast<pid_t>(entry.pid) };
            if (!expected.contains(key))
                continue;
            seen.insert(key);
            owned += entry.cwd.has_value() ? 1 : 0;
        }
    } else {
        std::fprintf(stderr, "%s\n", entries.error().c_str());
    }
    std::printf("\n%d sockets held by %d processes on %zu (port, process) pairs; listed in a scan: %zu, with "
                "their folder: %zu\n",
        sockets, processes, expected.size(), seen.size(), owned);
    figures.complete = seen == expected && owned == seen.size();

    auto lsof_tools = tools;
    lsof_tools.kernel_sockets = false;
    auto const scan_once = [&] { (void)pellora::scan_listening_ports(tools); };
    auto const lsof_scan_once = [&] { (void)pellora::scan_listening_ports(lsof_tools); };
    auto const lsof_once = [&] {
        (void)pellora::platform::run_tool(tools.lsof, { "-iTCP", "-sTCP:LISTEN", "-P", "-n" });
        (void)pellora::platform::run_tool(tools.lsof, { "-i", "UDP", "-P", "-n" });
    };
    auto const ss_once = [&] { (void)pellora::platform::run_tool("/usr/bin/ss", { "-ltnupH" }); };
    // Rounds interleave the tools, so a busy moment of the machine weighs on all of them alike.
    scan_once();
    ss_once();
    std::vector<Cost> scans, lsof_scans, lsofs, sss;
    for (int i = 0; i < runs; ++i) {
        scans.push_back(measure(scan_once));
        if (with_lsof_scan) {
            lsof_scans.push_back(measure(lsof_scan_once));
            lsofs.push_back(measure(lsof_once));
        }
        sss.push_back(measure(ss_once));
    }
    stop_holders(holders);
    figures.scan = median(scans);
    figures.ss = median(sss);
    if (with_lsof_scan) {
        figures.lsof_scan = median(lsof_scans);
        figures.lsof = median(lsofs);
    }

    std::printf("median of %d runs                                                wall ms    cpu ms\n", runs);
    auto row = [](char const* name, Cost const& cost) {
        std::printf("  %-66s %8.2f  %8.2f\n", name, cost.wall_ms, cost.cpu_ms);
    };
    row("scan_ports with owners (kernel socket table)", figures.scan);
    if (with_lsof_scan) {
        row("scan_ports through lsof (the fallback)", figures.lsof_scan);
        row("lsof -iTCP -sTCP:LISTEN -P -n + lsof -i UDP -P -n, output read only", figures.lsof);
    }
    row("ss -ltnupH (the floor on Linux)", figures.ss);
    std::printf("  scan_ports / ss: wall %.2f, cpu %.2f\n", figures.scan.wall_ms / figures.ss.wall_ms,
        figures.scan.cpu_ms / figures.ss.cpu_ms);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    bool complete = true, met = true;
    for (int const sockets : { 50, 500, 3000 }) {
        auto const figures = run_size(sockets, runs, sockets == 50);
        complete = complete && figures.complete;
        met = met && figures.scan.wall_ms <= 1.5 * figures.ss.wall_ms;
    }
    std::printf("\ngoal scan_ports <= 1.5 x ss at every size: %s\n", met ? "met" : "not met");
    return complete ? 0 : 1;
}
