// tests/support/wait.h: waiting, within a bound, for a state that other processes bring about.
#pragma once

#include <chrono>
#include <thread>

namespace pellora::test {

// Checks `done` until it holds and answers true, or false once `patience` has passed without it. The
// bound only ends a wait that would never end: a passing test waits exactly as long as the state takes.
template <class Condition>
[[nodiscard]] bool wait_until(Condition&& done, std::chrono::milliseconds patience = std::chrono::seconds(60))
{
    auto const deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace pellora::test
