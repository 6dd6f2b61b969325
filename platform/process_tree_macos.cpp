#include "platform/process_tree.h"

#include <algorithm>
#include <libproc.h>
#include <sys/proc_info.h>
#include <unordered_map>

namespace pellora::platform {

std::optional<std::uint32_t> parent_of(std::uint32_t pid)
{
    proc_bsdinfo info {};
    if (proc_pidinfo(static_cast<int>(pid), PROC_PIDTBSDINFO, 0, &info, sizeof info) != sizeof info)
        return std::nullopt;
    return info.pbi_ppid;
}

std::vector<std::uint32_t> descendants_of(std::uint32_t pid)
{
    std::vector<pid_t> pids(4096);
    int const count = proc_listallpids(pids.data(), static_cast<int>(pids.size() * sizeof(pid_t)));
    if (count <= 0)
        return {};
    pids.resize(static_cast<std::size_t>(count));
    std::unordered_multimap<std::uint32_t, std::uint32_t> children;
    for (auto const child : pids) {
        if (auto parent = parent_of(static_cast<std::uint32_t>(child)); parent && *parent != 0)
            children.emplace(*parent, static_cast<std::uint32_t>(child));
    }
    std::vector<std::uint32_t> order;
    auto visit = [&](auto& self, std::uint32_t current) -> void {
        auto [first, last] = children.equal_range(current);
        for (auto it = first; it != last; ++it) {
            if (it->second != pid && std::find(order.begin(), order.end(), it->second) == order.end()) {
                self(self, it->second);
                order.push_back(it->second);
            }
        }
    };
    visit(visit, pid);
    return order;
}

} // namespace pellora::platform
