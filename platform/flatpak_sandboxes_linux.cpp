/*
 * Finds a sandboxed process's number on this system by scanning /proc. For each numeric entry the
 * pid namespace link is compared first, and the status file is read only on a match, to compare
 * the innermost NSpid number. Nothing is cached, so an answer describes the moment of the scan.
 */
#include "platform/flatpak_sandboxes.h"

#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <unistd.h>

#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace {

std::optional<std::string> read_status(std::string const& path)
{
    UniqueFd const fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    std::string data;
    char buffer[4096];
    for (;;) {
        auto const n = read_some(fd.get(), buffer, sizeof buffer);
        // A failed read ends the loop like the end of the file; the text so far is returned and
        // innermost_pid decides whether it suffices.
        if (!n || *n == 0)
            break;
        data.append(buffer, *n);
    }
    return data;
}

// The last number of the "NSpid:" line: the process's number in its own (innermost) pid namespace.
std::optional<std::uint32_t> innermost_pid(std::string_view status)
{
    // The leading line break ties the match to the start of a line; the 7 below is the length of
    // this pattern.
    auto at = status.find("\nNSpid:");
    if (at == std::string_view::npos)
        return std::nullopt;
    auto line = status.substr(at + 7);
    line = line.substr(0, line.find('\n'));
    // For "\t4213\t7" this leaves "7"; a process with a single number yields that one.
    auto const last = line.find_last_of(" \t");
    if (last != std::string_view::npos)
        line.remove_prefix(last + 1);
    std::uint32_t pid = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), pid);
    if (error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return pid;
}

} // namespace

std::optional<std::uint64_t> pid_namespace_of(std::uint32_t pid)
{
    // The link reads "pid:[<number>]".
    char target[64];
    auto const path = "/proc/" + std::to_string(pid) + "/ns/pid";
    auto const n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return std::nullopt;
    // readlink adds no terminating zero, so the view is bounded by the count it returned.
    std::string_view text(target, static_cast<std::size_t>(n));
    if (!text.starts_with("pid:[") || !text.ends_with(']'))
        return std::nullopt;
    // Drops the 5 characters in front and the bracket behind: "pid:[4026531836]" has 16
    // characters, so 10 remain.
    text = text.substr(5, text.size() - 6);
    std::uint64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<std::uint32_t> process_in_pid_namespace(std::uint64_t pid_namespace, std::uint32_t inner_pid)
{
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return std::nullopt;
    while (auto* entry = ::readdir(proc.get())) {
        std::uint32_t pid = 0;
        std::string_view const name = entry->d_name;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Skips entries such as "self" or "meminfo"; the whole name has to be a number.
        if (error != std::errc() || end != name.data() + name.size())
            continue;
        // An empty result also differs from the number, so processes that have ended or cannot be
        // inspected are passed over.
        if (pid_namespace_of(pid) != pid_namespace)
            continue;
        auto const status = read_status("/proc/" + std::string(name) + "/status");
        if (status && innermost_pid(*status) == inner_pid)
            return pid;
    }
    return std::nullopt;
}

} // namespace pellora::platform
