// core/deletion_progress.h: how far each running deletion of profile folders has come, for the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/record.h"

namespace pellora {

struct DeletionStatus {
    // The folder being deleted (by its place among the folders asked for) and how many there are.
    std::size_t folder = 0;
    std::size_t folders = 0;
    // The entries of that folder: gone so far, and all of them (0 while they are still being counted).
    std::uint64_t removed_entries = 0;
    std::uint64_t total_entries = 0;

    bool operator==(DeletionStatus const&) const = default;
};

template <> struct RecordOf<DeletionStatus> {
    static constexpr std::string_view name = "DeletionStatus";
    static constexpr auto members
        = std::tuple { member("folder", &DeletionStatus::folder), member("folders", &DeletionStatus::folders),
              member("removed_entries", &DeletionStatus::removed_entries),
              member("total_entries", &DeletionStatus::total_entries) };
};

// Shared by the worker that deletes and the window that asks, by the request id the window gave the
// deletion; every member takes the board's own lock.
class DeletionProgress {
public:
    // Marks the deletion `id` of `folders` folders as running; false when one of that id runs already.
    [[nodiscard]] bool begin(std::string const& id, std::size_t folders);
    // The deletion has reached the folder at `index`: its entries are not counted yet.
    void set_folder(std::string const& id, std::size_t index);
    void set_total(std::string const& id, std::uint64_t entries);
    void set_removed(std::string const& id, std::uint64_t entries);
    void end(std::string const& id);
    // The status of the running deletion `id`, none when none runs.
    [[nodiscard]] std::optional<DeletionStatus> status(std::string const& id) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, DeletionStatus, std::less<>> m_running;
};

} // namespace pellora
