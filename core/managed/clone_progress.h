// core/managed/clone_progress.h: how far each running clone of a library profile has come.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/record.h"

namespace pellora {

struct CloneStatus {
    std::uint64_t copied_bytes = 0;
    std::uint64_t total_bytes = 0;

    bool operator==(CloneStatus const&) const = default;
};

template <> struct RecordOf<CloneStatus> {
    static constexpr std::string_view name = "CloneStatus";
    static constexpr auto members = std::tuple { member("copied_bytes", &CloneStatus::copied_bytes),
        member("total_bytes", &CloneStatus::total_bytes) };
};

// Shared by the worker that copies and the window that asks; every member takes the board's own lock.
class CloneProgress {
public:
    // Marks a clone of `id` as running; false when one runs already.
    [[nodiscard]] bool begin(std::string const& id);
    void set_total(std::string const& id, std::uint64_t total);
    void set_copied(std::string const& id, std::uint64_t copied);
    void end(std::string const& id);
    // The status of the running clone of `id`, none when none runs.
    [[nodiscard]] std::optional<CloneStatus> status(std::string const& id) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, CloneStatus, std::less<>> m_running;
};

} // namespace pellora
