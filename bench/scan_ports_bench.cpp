// Benchmark of scan_ports: 200 listening sockets held by 50 processes (three TCP listeners and one UDP
// socket each, all on 127.0.0.1). The scan reads the kernel's socket table; beside it run the same scan
// through lsof (the fallback), the two lsof runs alone, and `ss -ltnupH`, the least any tool needs to list
// the same sockets on Linux. Prints the median of several runs of each, the ratios, and whether the scan
// stays within 1.5 times ss.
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
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/ports/scan_listening_ports.h"
#include "platform/run_tool.h"

namespace {

constexpr int kProcesses = 50;
constexpr int kTcpPerProcess = 3;
constexpr int kUdpPerProcess = 1;

// A socket on 127.0.0.1 at a port the system picks; TCP ones listen.
bool open_socket(int type)
{
    int const fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    return type != SOCK_STREAM || listen(fd, 16) == 0;
}

// Forks the holders; each reports one byte when its sockets are open, then waits to be killed.
std::vector<pid_t> start_holders()
{
    std::vector<pid_t> holders;
    for (int i = 0; i < kProcesses; ++i) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            break;
        pid_t const pid = fork();
        if (pid == 0) {
            bool ok = true;
            for (int t = 0; t < kTcpPerProcess; ++t)
                ok = ok && open_socket(SOCK_STREAM);
            for (int u = 0; u < kUdpPerProcess; ++u)
                ok = ok && open_socket(SOCK_DGRAM);
            char const answer = ok ? '1' : '0';
            (void)!write(fds[1], &answer, 1);
            for (;;)
                pause();
        }
        close(fds[1]);
        char answer = '0';
        (void)!read(fds[0], &answer, 1);
        close(fds[0]);
        holders.push_back(pid);
        if (answer != '1') {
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

} // namespace

int main(int argc, char** argv)
{
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    auto const holders = start_holders();
    if (holders.size() != kProcesses) {
        stop_holders(holders);
        return 1;
    }

    // Check once that the scan sees every socket of the holders.
    std::size_t held = 0;
    auto const tools = pellora::platform::port_tools();
    if (auto entries = pellora::scan_listening_ports(tools)) {
        held = std::count_if(entries->begin(), entries->end(), [&](pellora::PortEntry const& entry) {
            return std::find(holders.begin(), holders.end(), static_cast<pid_t>(entry.pid)) != holders.end();
        });
    } else {
        std::fprintf(stderr, "%s\n", entries.error().c_str());
    }
    std::printf("sockets held: %d by %d processes; entries of theirs in a scan: %zu\n",
        kProcesses * (kTcpPerProcess + kUdpPerProcess), kProcesses, held);

    auto lsof_tools = tools;
    lsof_tools.kernel_sockets = false;
    auto const scan_once = [&] { (void)pellora::scan_listening_ports(tools); };
    auto const lsof_scan_once = [&] { (void)pellora::scan_listening_ports(lsof_tools); };
    auto const lsof_once = [&] {
        (void)pellora::platform::run_tool(tools.lsof, { "-iTCP", "-sTCP:LISTEN", "-P", "-n" });
        (void)pellora::platform::run_tool(tools.lsof, { "-i", "UDP", "-P", "-n" });
    };
    auto const ss_once = [&] { (void)pellora::platform::run_tool("/usr/bin/ss", { "-ltnupH" }); };
    // Rounds interleave the three, so a busy moment of the machine weighs on all of them alike.
    scan_once();
    lsof_scan_once();
    lsof_once();
    ss_once();
    std::vector<Cost> scans, lsof_scans, lsofs, sss;
    for (int i = 0; i < runs; ++i) {
        scans.push_back(measure(scan_once));
        lsof_scans.push_back(measure(lsof_scan_once));
        lsofs.push_back(measure(lsof_once));
        sss.push_back(measure(ss_once));
    }
    auto const scan = median(scans), lsof_scan = median(lsof_scans), lsof = median(lsofs), ss = median(sss);
    stop_holders(holders);

    std::printf("median of %d runs                                                wall ms    cpu ms\n", runs);
    auto row = [](char const* name, Cost const& cost) {
        std::printf("  %-66s %8.2f  %8.2f\n", name, cost.wall_ms, cost.cpu_ms);
    };
    row("scan_ports (kernel socket table, one process read per entry)", scan);
    row("scan_ports through lsof (the fallback)", lsof_scan);
    row("lsof -iTCP -sTCP:LISTEN -P -n + lsof -i UDP -P -n, output read only", lsof);
    row("ss -ltnupH (the floor on Linux)", ss);
    std::printf(
        "  ratios, wall (cpu): scan_ports / ss %.2f (%.2f), scan_ports through lsof / ss %.2f (%.2f), "
        "lsof pair / ss %.2f (%.2f)\n",
        scan.wall_ms / ss.wall_ms, scan.cpu_ms / ss.cpu_ms, lsof_scan.wall_ms / ss.wall_ms,
        lsof_scan.cpu_ms / ss.cpu_ms, lsof.wall_ms / ss.wall_ms, lsof.cpu_ms / ss.cpu_ms);
    std::printf("  goal scan_ports <= 1.5 x ss: %s\n", scan.wall_ms <= 1.5 * ss.wall_ms ? "met" : "not met");
    return held == static_cast<std::size_t>(kProcesses * (kTcpPerProcess + kUdpPerProcess)) ? 0 : 1;
}
