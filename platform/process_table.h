// platform/process_table.h: what the core may ask of the operating system's process list.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellora::platform {

struct ProcessInfo {
    std::uint32_t pid = 0;
    std::string name; // the short name the system keeps (bytes as the system gives them)
    std::vector<std::string> args; // the command line, one element per argument; empty when unreadable

    bool operator==(ProcessInfo const&) const = default;
};

// Every process of the machine that can be seen; processes whose command line cannot be read come with
// empty arguments, and processes that end while the list is read are left out.
[[nodiscard]] std::vector<ProcessInfo> list_processes();

// One process by its number, read afresh; none when there is no such process.
[[nodiscard]] std::optional<ProcessInfo> find_process(std::uint32_t pid);

// When the process started, to within a second; none when there is no such process or it has ended
// (a zombie waiting to be collected).
[[nodiscard]] std::optional<std::chrono::system_clock::time_point> process_start_time(std::uint32_t pid);

// The paths of the files the process holds open, as the system names them (resolved, absolute); none
// when they cannot be read: no such process, or one the system does not show this user (another user's,
// or one that made itself unreadable). Descriptors of sockets, pipes and the like are left out.
[[nodiscard]] std::optional<std::vector<std::string>> open_file_paths(std::uint32_t pid);

} // namespace pellora::platform
