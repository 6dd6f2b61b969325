// core/guarded.h: a value behind a lock that stays broken once a holder failed inside.
#pragma once

#include <exception>
#include <mutex>
#include <type_traits>
#include <utility>

#include "core/result.h"

namespace pellora {

inline constexpr char kPoisonedLock[] = "poisoned lock: another task failed inside";

// Every access runs a function on the value while the lock is held. If the function ends by an exception,
// the lock is marked broken and the exception goes on; every later access then fails with kPoisonedLock
// without running its function, so no one sees a value that was left half changed.
template <class T> class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value)
        : m_value(std::move(value))
    {
    }

    template <class F> [[nodiscard]] auto with(F&& function) -> Result<std::invoke_result_t<F, T&>>
    {
        using R = std::invoke_result_t<F, T&>;
        std::lock_guard lock(m_mutex);
        if (m_poisoned)
            return fail(kPoisonedLock);
        try {
            if constexpr (std::is_void_v<R>) {
                std::forward<F>(function)(m_value);
                return {};
            } else {
                return std::forward<F>(function)(m_value);
            }
        } catch (...) {
            m_poisoned = true;
            throw;
        }
    }

    [[nodiscard]] bool poisoned() const
    {
        std::lock_guard lock(m_mutex);
        return m_poisoned;
    }

private:
    mutable std::mutex m_mutex;
    bool m_poisoned = false;
    T m_value {};
};

} // namespace pellora
