// core/cancel_registry.h: stop flags for long work on a worker, found by the id the caller gave it.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "core/guarded.h"

namespace pellora {

class CancelRegistry {
public:
    using Flag = std::shared_ptr<std::atomic<bool>>;

    // The flag of the work `id`, registered until end(id). A cancel that came before the work began
    // (the request overtook it) leaves the flag set.
    [[nodiscard]] Flag begin(std::string const& id);
    // Sets the flag of the work `id`; an id not begun yet is remembered for its begin.
    void cancel(std::string const& id);
    void end(std::string const& id);

private:
    struct Entry {
        Flag flag;
        bool begun = false;
    };
    Guarded<std::map<std::string, Entry, std::less<>>> m_entries;
};

} // namespace pellora
