// bench/support/bench.h: what the benchmarks share: a scratch folder of the run's own (the home folder for
// those that run the application's commands), timing and medians, and the programs that are their floors.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/exec_program.h"

namespace pellora::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The middle one of the runs' figures.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A folder made afresh for the run below `parent`, removed with all it holds when the benchmark ends. The
// program ends with status 1 when it cannot be made.
class ScratchFolder {
public:
    explicit ScratchFolder(std::filesystem::path const& parent = std::filesystem::temp_directory_path())
    {
        auto pattern = (parent / "pellora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Makes `folder` this process's home: $HOME names it and the XDG folders are unset, so the application's own
// folders (its data, settings and cache) lie in it too.
inline void use_as_home(std::filesystem::path const& folder)
{
    ::setenv("HOME", folder.c_str(), 1);
    for (auto const* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
        ::unsetenv(name);
}

// Where trees that only the work on them should cost live: in memory (/dev/shm) where there is such a
// folder, so the figures show the work rather than the disk.
inline std::filesystem::path memory_folder()
{
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

// Writes `content` to `file`, making its folders first.
inline void write_file(std::filesystem::path const& file, std::string const& content)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

// A chain of `depth` folders below `top` (top/d/d/...), each level holding a file "file" of `file_bytes`
// bytes.
inline void make_chain(std::filesystem::path const& top, int depth, std::size_t file_bytes)
{
    std::filesystem::create_directories(top);
    std::string const bytes(file_bytes, 'x');
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        int file = ::openat(fd, "file", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::perror("write");
        ::close(file);
        ::mkdirat(fd, "d", 0755);
        int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    ::close(fd);
}

// The command line files of every process now, "/proc/<pid>/cmdline".
inline std::vector<std::string> process_cmdline_files()
{
    std::vector<std::string> files;
    DIR* proc = ::opendir("/proc");
    while (auto* entry = ::readdir(proc)) {
        std::string_view name = entry->d_name;
        if (!name.empty()
            && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            files.push_back("/proc/" + std::string(name) + "/cmdline");
    }
    ::closedir(proc);
    return files;
}

// Runs the program to its end with its output thrown away: the milliseconds from its start to its end.
inline double time_program(std::vector<std::string> const& argv)
{
    auto const start = Clock::now();
    pid_t const pid = ::fork();
    if (pid == 0) {
        int const null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        test::exec_program(argv);
    }
    ::waitpid(pid, nullptr, 0);
    return ms_since(start);
}

} // namespace pellora::bench
