// tests/support/mount_namespace.h: running a piece of a test with mounts of its own that nobody else sees.
#pragma once

#include <functional>
#include <string>

namespace pellora::test {

// Runs `body` as the ordinary user of run_unprivileged, inside user and mount namespaces of its own, so it
// may mount (bind mounts, a small tmpfs) and nothing of that outlives it or shows to anyone else. Returns
// what the body returned, or "skip: <why>" when the machine allows no such namespaces.
[[nodiscard]] std::string in_mount_namespace(std::function<std::string()> const& body);

} // namespace pellora::test
