/*
 * Tracks running clones in a map guarded by one mutex, where an entry exists from begin to end.
 * Byte counts reported for an id without an entry are dropped, so a late report cannot revive a
 * finished clone.
 */
#include "core/managed/clone_progress.h"

namespace pellora {

bool CloneProgress::begin(std::string const& id)
{
    std::lock_guard lock(m_mutex);
    // Checks and inserts in one step, so of two simultaneous callers just one gets true.
    return m_running.try_emplace(id).second;
}

void CloneProgress::set_total(std::string const& id, std::uint64_t total)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_running.find(id); found != m_running.end())
        found->second.total_bytes = total;
}

void CloneProgress::set_copied(std::string const& id, std::uint64_t copied)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_running.find(id); found != m_running.end())
        found->second.copied_bytes = copied;
}

void CloneProgress::end(std::string const& id)
{
    std::lock_guard lock(m_mutex);
    m_running.erase(id);
}

std::optional<CloneStatus> CloneProgress::status(std::string const& id) const
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_running.find(id); found != m_running.end())
        return found->second;
    return std::nullopt;
}

} // namespace pellora
