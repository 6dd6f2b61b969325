// core/ports/port_entry.h: one listening port with the process that holds it.
#pragma once

#include <cstdint>
#include <string>

#include "core/record.h"

namespace pellora {

struct PortEntry {
    std::uint16_t port = 0;
    std::string protocol; // "TCP" or "UDP"
    std::uint32_t pid = 0; // 0 when the tool does not tell (netstat)
    std::string process_name; // as the tool printed it; "unknown" for netstat entries
    std::string command; // the full command line, else the process name; empty for netstat entries
    std::string user; // as the tool printed it; empty for netstat entries; the owner for another user's
    // A socket of another user's process, which the system shows without its process (pid 0): it cannot
    // be ended from here.
    bool other_user = false;
    // The process is Pellora itself (under --automation it listens for the test driver): never ended here.
    bool is_pellora = false;

    bool operator==(PortEntry const&) const = default;
};

// Written as {"port", "protocol", "pid", "process_name", "command", "user", "other_user", "is_pellora"}.
template <> struct RecordOf<PortEntry> {
    static constexpr std::string_view name = "PortEntry";
    static constexpr auto members
        = std::tuple { member("port", &PortEntry::port), member("protocol", &PortEntry::protocol),
              member("pid", &PortEntry::pid), member("process_name", &PortEntry::process_name),
              member("command", &PortEntry::command), member("user", &PortEntry::user),
              member("other_user", &PortEntry::other_user), member("is_pellora", &PortEntry::is_pellora) };
};

} // namespace pellora
