#include "core/rename/rename_order.h"

#include <map>

namespace pellora {

std::vector<RenameStep> order_renames(
    std::vector<RenameRequest> const& requests, std::function<std::string()> const& temporary)
{
    auto const n = requests.size();
    constexpr auto none = static_cast<std::size_t>(-1);
    std::map<std::string_view, std::size_t> by_source;
    for (std::size_t i = 0; i < n; ++i)
        by_source.emplace(requests[i].from, i);
    // blocker[i]: the request whose entry holds the name request i goes to. With distinct sources and
    // distinct targets every request blocks at most one other, so the requests form simple chains and
    // cycles.
    std::vector<std::size_t> blocker(n, none), blocked(n, none);
    for (std::size_t i = 0; i < n; ++i) {
        if (auto found = by_source.find(requests[i].to); found != by_source.end() && found->second != i) {
            blocker[i] = found->second;
            blocked[found->second] = i;
        }
    }

    std::vector<RenameStep> steps;
    steps.reserve(n + n / 2);
    std::vector<bool> done(n, false);
    // Walks back from a request whose name is free now: each one done frees the name of the one before.
    auto run_back_from = [&](std::size_t i) {
        for (; i != none && !done[i]; i = blocked[i]) {
            steps.push_back({ requests[i].from, requests[i].to, i });
            done[i] = true;
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (blocker[i] == none)
            run_back_from(i);
    }
    // What is left are cycles: one entry steps aside to a temporary name, the rest of its cycle runs as a
    // chain, and the entry comes back to its own new name last.
    for (std::size_t i = 0; i < n; ++i) {
        if (done[i])
            continue;
        auto const aside = temporary();
        steps.push_back({ requests[i].from, aside, i });
        done[i] = true;
        for (auto j = blocked[i]; j != i && !done[j]; j = blocked[j]) {
            steps.push_back({ requests[j].from, requests[j].to, j });
            done[j] = true;
        }
        steps.push_back({ aside, requests[i].to, i });
    }
    return steps;
}

} // namespace pellora
