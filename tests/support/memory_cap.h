// tests/support/memory_cap.h: running a piece of a test with its memory capped, to show that it needs no
// more than a bound.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace pellora::test {

// Runs `body` in a forked child whose address space may grow by at most `extra_bytes` beyond what it
// holds when it starts (RLIMIT_AS), so an allocation past the bound fails there instead of taking the
// machine's memory. Returns what the body returned, or "child failed" when it did not finish normally
// (an allocation that failed ends it). Under AddressSanitizer, whose shadow memory makes such a cap
// meaningless, the body runs without one.
[[nodiscard]] std::string run_with_memory_cap(
    std::size_t extra_bytes, std::function<std::string()> const& body);

} // namespace pellora::test
