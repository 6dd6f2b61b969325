// core/rename/rename_order.h: the order in which a batch of renames in one folder runs so that no rename
// ever needs a name another entry still holds.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pellora {

struct RenameRequest {
    std::string from;
    std::string to;
    // Who `from` was when the batch was previewed ("<device>:<inode>").
    std::string id;

    bool operator==(RenameRequest const&) const = default;
};

struct RenameStep {
    std::string from;
    std::string to;
    // The request the step belongs to; a request broken through a temporary name has two steps.
    std::size_t request = 0;

    bool operator==(RenameStep const&) const = default;
};

// The steps that carry out `requests` (every `from` distinct, every `to` distinct, no `to` taken by an
// entry outside the batch): a chain such as a→b, b→c runs from its free end (b→c, then a→b); a cycle such
// as a swap a→b, b→a moves one entry to `temporary()` first (a→t, b→a, t→b). Every request's entry ends
// at its `to`, and each step's `to` is free when the step runs.
[[nodiscard]] std::vector<RenameStep> order_renames(
    std::vector<RenameRequest> const& requests, std::function<std::string()> const& temporary);

} // namespace pellora
