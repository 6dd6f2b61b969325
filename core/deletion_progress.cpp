/*
 * Holds one record for each running deletion id, all under one mutex. A deletion calls begin, then
 * set_folder, set_total and set_removed for its folders, and end last. The setters ignore an id
 * without a record, so a report that comes after end does not bring it back.
 */
#include "core/deletion_progress.h"

namespace pellora {

bool DeletionProgress::begin(std::string const& id, std::size_t folders)
{
    std::lock_guard lock(m_mutex);
    // An id already present keeps its record untouched, and the answer is false.
    return m_running.try_emplace(id, DeletionStatus { 0, folders, 0, 0 }).second;
}

void DeletionProgress::set_folder(std::string const& id, std::size_t index)
{
    std::lock_guard lock(m_mutex);
    // The folder count is carried over and both entry counts restart, so the second of 3 folders
    // begins as { 1, 3, 0, 0 } and not with the first one's totals.
    if (auto found = m_running.find(id); found != m_running.end())
        found->second = { index, found->second.folders, 0, 0 };
}

void DeletionProgress::set_total(std::string const& id, std::uint64_t entries)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_running.find(id); found != m_running.end())
        found->second.total_entries = entries;
}

void DeletionProgress::set_removed(std::string const& id, std::uint64_t entries)
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_running.find(id); found != m_running.end())
        found->second.removed_entries = entries;
}

void DeletionProgress::end(std::string const& id)
{
    std::lock_guard lock(m_mutex);
    m_running.erase(id);
}

std::optional<DeletionStatus> DeletionProgress::status(std::string const& id) const
{
    std::lock_guard lock(m_mutex);
    if (auto found = m_running.find(id); found != m_running.end())
        return found->second;
    return std::nullopt;
}

} // namespace pellora
