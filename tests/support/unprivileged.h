// tests/support/unprivileged.h: running a piece of a test as an ordinary user, even when the suite runs as
// root.
#pragma once

#include <functional>
#include <string>

namespace pellora::test {

// The user id the piece runs as when the suite runs as root ("nobody").
inline constexpr unsigned kUnprivilegedUid = 65534;

// In a forked child: when this process is root, becomes the ordinary user (with no supplementary groups);
// false when that failed. Does nothing for a process that is not root.
[[nodiscard]] bool drop_to_unprivileged();

// Runs `body` in a forked child that, when this process is root, first drops to an ordinary user, so
// that permissions apply as they do for users (root may write into read-only folders and signal any
// process). Returns what the body returned, or "child failed" when the child did not finish normally.
[[nodiscard]] std::string run_unprivileged(std::function<std::string()> const& body);

// Hands a path to the ordinary user of run_unprivileged (no-op when not root).
void give_to_unprivileged(std::string const& path);

} // namespace pellora::test
