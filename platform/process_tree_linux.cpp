#include "platform/process_tree.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

#include "platform/unique_fd.h"

namespace pellora::platform {

namespace {

// The parent from /proc/<pid>/stat, "pid (name) state ppid ...", whose name may hold blanks and
// parentheses: the parent is the second field after the last ')'.
std::optional<std::uint32_t> parent_from_stat(int proc, char const* pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s/stat", pid);
    UniqueFd fd(openat(proc, path, O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    char buffer[1024];
    auto const n = read(fd.get(), buffer, sizeof buffer);
    if (n <= 0)
        return std::nullopt;
    std::string_view stat(buffer, static_cast<std::size_t>(n));
    auto const close = stat.rfind(')');
    if (close == std::string_view::npos || close + 4 >= stat.size())
        return std::nullopt;
    auto const at = stat.find(' ', close + 3);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::uint32_t parent = 0;
    auto [end, error] = std::from_chars(stat.data() + at + 1, stat.data() + stat.size(), parent);
    if (error != std::errc())
        return std::nullopt;
    return parent;
}

} // namespace

std::optional<std::uint32_t> parent_of(std::uint32_t pid)
{
    return parent_from_stat(AT_FDCWD, ("/proc/" + std::to_string(pid)).c_str());
}

std::vector<std::uint32_t> descendants_of(std::uint32_t pid)
{
    std::unordered_multimap<std::uint32_t, std::uint32_t> children;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return {};
    while (auto const* entry = readdir(proc.get())) {
        std::string_view const name(entry->d_name);
        std::uint32_t child = 0;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), child);
        if (error != std::errc() || end != name.data() + name.size())
            continue;
        if (auto parent = parent_from_stat(dirfd(proc.get()), entry->d_name); parent && *parent != 0)
            children.emplace(*parent, child);
    }
    // Depth first, each process after all of its own descendants.
    std::vector<std::uint32_t> order;
    struct Step {
        std::uint32_t pid;
        bool expanded;
    };
    std::vector<Step> stack { { pid, false } };
    while (!stack.empty()) {
        auto [current, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            if (current != pid)
                order.push_back(current);
            continue;
        }
        stack.push_back({ current, true });
        auto [first, last] = children.equal_range(current);
        for (auto it = first; it != last; ++it) {
            // A table read while processes come and go cannot hold a cycle, but a number reused at the
            // wrong moment could make one: each process is listed once.
            if (it->second != pid && std::find(order.begin(), order.end(), it->second) == order.end())
                stack.push_back({ it->second, false });
        }
    }
    return order;
}

} // namespace pellora::platform
