#include "platform/process_table.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace {

// The whole content of a small /proc file; none when it cannot be opened.
std::optional<std::string> read_proc_file(std::string const& path)
{
    UniqueFd const fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    std::string data;
    char buffer[4096];
    for (;;) {
        auto const n = read_some(fd.get(), buffer, sizeof buffer);
        if (!n || *n == 0)
            break;
        data.append(buffer, *n);
    }
    return data;
}

// /proc/<pid>/cmdline holds the arguments separated (and ended) by NUL bytes.
std::vector<std::string> split_arguments(std::string const& cmdline)
{
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < cmdline.size()) {
        auto end = cmdline.find('\0', start);
        if (end == std::string::npos)
            end = cmdline.size();
        args.emplace_back(cmdline, start, end - start);
        start = end + 1;
    }
    return args;
}

// The boot time in seconds since the epoch, from the "btime" line of /proc/stat.
std::optional<long long> boot_time()
{
    auto stat = read_proc_file("/proc/stat");
    if (!stat)
        return std::nullopt;
    auto at = stat->find("\nbtime ");
    if (at == std::string::npos)
        return std::nullopt;
    long long seconds = 0;
    auto const* begin = stat->data() + at + 7;
    auto [end, error] = std::from_chars(begin, stat->data() + stat->size(), seconds);
    if (error != std::errc() || end == begin)
        return std::nullopt;
    return seconds;
}

} // namespace

std::optional<std::chrono::system_clock::time_point> process_start_time(std::uint32_t pid)
{
    // /proc/<pid>/stat: "pid (name) state ..." where the name may hold blanks and parentheses; the
    // start time, in clock ticks after boot, is the 20th field after the name (field 22 of the line).
    auto stat = read_proc_file("/proc/" + std::to_string(pid) + "/stat");
    if (!stat)
        return std::nullopt;
    auto close = stat->rfind(')');
    if (close == std::string::npos || close + 2 >= stat->size())
        return std::nullopt;
    // A process that has ended but was not yet collected by its parent is no longer running.
    if (char const state = (*stat)[close + 2]; state == 'Z' || state == 'X')
        return std::nullopt;
    std::size_t at = close + 1;
    for (int field = 0; field < 19 && at != std::string::npos; ++field)
        at = stat->find(' ', at + 1);
    if (at == std::string::npos)
        return std::nullopt;
    unsigned long long ticks = 0;
    auto [end, error] = std::from_chars(stat->data() + at + 1, stat->data() + stat->size(), ticks);
    auto const boot = boot_time();
    long const per_second = sysconf(_SC_CLK_TCK);
    if (error != std::errc() || !boot || per_second <= 0)
        return std::nullopt;
    auto const since_boot
        = std::chrono::milliseconds(ticks * 1000 / static_cast<unsigned long long>(per_second));
    return std::chrono::system_clock::from_time_t(static_cast<std::time_t>(*boot))
        + std::chrono::duration_cast<std::chrono::system_clock::duration>(since_boot);
}

std::optional<std::vector<std::string>> open_file_paths(std::uint32_t pid)
{
    auto const folder = "/proc/" + std::to_string(pid) + "/fd";
    std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
    if (!entries)
        return std::nullopt;
    std::vector<std::string> paths;
    char target[4096];
    while (auto* entry = readdir(entries.get())) {
        if (entry->d_name[0] == '.')
            continue;
        auto const n = readlinkat(dirfd(entries.get()), entry->d_name, target, sizeof target);
        // Sockets, pipes and anonymous files read as "socket:[123]", "anon_inode:..." and the like.
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof target || target[0] != '/')
            continue;
        paths.emplace_back(target, static_cast<std::size_t>(n));
    }
    return paths;
}

std::optional<ProcessInfo> find_process(std::uint32_t pid)
{
    auto const dir = "/proc/" + std::to_string(pid);
    auto comm = read_proc_file(dir + "/comm");
    if (!comm)
        return std::nullopt;
    if (!comm->empty() && comm->back() == '\n')
        comm->pop_back();
    ProcessInfo info { pid, std::move(*comm), {} };
    if (auto cmdline = read_proc_file(dir + "/cmdline"))
        info.args = split_arguments(*cmdline);
    return info;
}

std::vector<ProcessInfo> list_processes()
{
    std::vector<ProcessInfo> processes;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return processes;
    while (auto* entry = readdir(proc.get())) {
        std::uint32_t pid = 0;
        std::string_view name = entry->d_name;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || end != name.data() + name.size())
            continue;
        if (auto info = find_process(pid))
            processes.push_back(std::move(*info));
    }
    return processes;
}

} // namespace pellora::platform
