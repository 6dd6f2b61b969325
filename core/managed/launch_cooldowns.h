// core/managed/launch_cooldowns.h: the pause between two launches of the same profile folder.
#pragma once

#include <chrono>
#include <map>
#include <string>

#include "core/guarded.h"
#include "core/result.h"

namespace pellora {

// When each profile path (the text exactly as given) was last launched, on the monotonic clock.
// Entries are only added or renewed.
class LaunchCooldowns {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds kPause { 2 };

    // Refuses a launch of `path` within two whole seconds of the last accepted one ("Please wait before
    // launching this profile again"); otherwise stamps `now` for it and accepts. The check and the stamp
    // are one step under the lock. Fails with "Internal lock error: poisoned lock: another task failed
    // inside" once a holder of the lock has failed inside it.
    [[nodiscard]] Result<void> check_and_stamp(std::string const& path, Clock::time_point now = Clock::now());

    // For tests: runs a function on the table under its lock, as a failing holder would.
    template <class F> [[nodiscard]] auto with_table(F&& function)
    {
        return m_table.with(std::forward<F>(function));
    }

private:
    Guarded<std::map<std::string, Clock::time_point, std::less<>>> m_table;
};

} // namespace pellora
