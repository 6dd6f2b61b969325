// tests/support/run_in_child.h: running a piece of a test in a forked child of its own, and taking back what
// it answered.
#pragma once

#include <functional>
#include <string>

namespace pellora::test {

// Runs `body` in a forked child once `prepare` has changed what the child may do (its user, its limits),
// and answers what the body returned, sent back through a pipe. Answers "child failed" when `prepare`
// answered false, the answer could not be sent whole, or the child did not finish normally.
[[nodiscard]] std::string run_in_child(
    std::function<bool()> const& prepare, std::function<std::string()> const& body);

} // namespace pellora::test
