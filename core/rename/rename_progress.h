// core/rename/rename_progress.h: the one batch of renames (or its undoing) that runs at a time, and how
// far it has come.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

#include "core/record.h"

namespace pellora {

struct RenameStatus {
    std::size_t done = 0;
    std::size_t total = 0;

    bool operator==(RenameStatus const&) const = default;
};

template <> struct RecordOf<RenameStatus> {
    static constexpr std::string_view name = "RenameStatus";
    static constexpr auto members
        = std::tuple { member("done", &RenameStatus::done), member("total", &RenameStatus::total) };
};

// Shared by the worker that renames and the window that asks.
class RenameProgress {
public:
    // Marks a batch as running; false when one runs already.
    [[nodiscard]] bool begin(std::size_t total)
    {
        bool expected = false;
        if (!m_running.compare_exchange_strong(expected, true))
            return false;
        m_total = total;
        m_done = 0;
        return true;
    }
    void set_total(std::size_t total) { m_total = total; }
    void set_done(std::size_t done) { m_done = done; }
    void end() { m_running = false; }
    // Where the running batch stands; none when none runs.
    [[nodiscard]] std::optional<RenameStatus> status() const
    {
        if (!m_running)
            return std::nullopt;
        return RenameStatus { m_done, m_total };
    }

private:
    std::atomic<bool> m_running = false;
    std::atomic<std::size_t> m_done = 0;
    std::atomic<std::size_t> m_total = 0;
};

} // namespace pellora
