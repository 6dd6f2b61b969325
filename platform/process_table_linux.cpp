#include "platform/process_table.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pellora::platform {

namespace {

// The whole content of a small /proc file; none when it cannot be opened.
std::optional<std::string> read_proc_file(std::string const& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string data;
    char buffer[4096];
    for (;;) {
        auto n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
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

} // namespace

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
    DIR* proc = opendir("/proc");
    if (!proc)
        return processes;
    while (auto* entry = readdir(proc)) {
        std::uint32_t pid = 0;
        std::string_view name = entry->d_name;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || end != name.data() + name.size())
            continue;
        if (auto info = find_process(pid))
            processes.push_back(std::move(*info));
    }
    closedir(proc);
    return processes;
}

} // namespace pellora::platform
