#include "core/cancel_registry.h"

namespace pellora {

namespace {

// Cancels for work that never begins are kept up to this many; past it one of them is forgotten.
constexpr std::size_t kMaxEntries = 4096;

} // namespace

CancelRegistry::Flag CancelRegistry::begin(std::string const& id)
{
    auto flag = m_entries.with([&](auto& entries) {
        auto& entry = entries[id];
        if (!entry.flag)
            entry.flag = std::make_shared<std::atomic<bool>>(false);
        entry.begun = true;
        return entry.flag;
    });
    // A broken lock stops the work at once rather than leaving it unstoppable.
    return flag ? *flag : std::make_shared<std::atomic<bool>>(true);
}

void CancelRegistry::cancel(std::string const& id)
{
    (void)m_entries.with([&](auto& entries) {
        if (entries.size() >= kMaxEntries && !entries.contains(id)) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (!it->second.begun) {
                    entries.erase(it);
                    break;
                }
            }
        }
        auto& entry = entries[id];
        if (!entry.flag)
            entry.flag = std::make_shared<std::atomic<bool>>(false);
        entry.flag->store(true);
    });
}

void CancelRegistry::end(std::string const& id)
{
    (void)m_entries.with([&](auto& entries) { entries.erase(id); });
}

} // namespace pellora
