#include "core/managed/launch_cooldowns.h"

namespace pellora {

Result<void> LaunchCooldowns::check_and_stamp(std::string const& path, Clock::time_point now)
{
    auto accepted = m_table.with([&](auto& table) {
        auto it = table.find(path);
        // Whole seconds, rounded down: 1.999 s after a launch is still within the pause.
        if (it != table.end() && std::chrono::duration_cast<std::chrono::seconds>(now - it->second) < kPause)
            return false;
        table.insert_or_assign(path, now);
        return true;
    });
    if (!accepted)
        return fail("Internal lock error: " + accepted.error());
    if (!*accepted)
        return fail("Please wait before launching this profile again");
    return {};
}

} // namespace pellora
