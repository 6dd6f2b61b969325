// core/ports/port_entry.h: one listening port with the process that holds it.
#pragma once

#include <cstdint>
#include <optional>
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
    // Who the process works for, where the system tells it; all unset for a socket whose process is not
    // seen (another user's, or the netstat fallback's).
    // The process's working folder: what tells two servers of one program apart.
    std::optional<std::string> cwd;
    // The systemd service that runs the process ("postgresql@15-main.service"), and whose manager runs it:
    // "system" or "user". Such a process is stopped through its manager, never signalled from here.
    std::optional<std::string> service;
    std::optional<std::string> service_manager;
    // The container the process runs in, by its id.
    std::optional<std::string> container;
    // TCP only: the established connections that came in through the process's listening sockets on this
    // port.
    std::optional<std::uint32_t> connections;

    bool operator==(PortEntry const&) const = default;
};

// Written as {"port", "protocol", "pid", "process_name", "command", "user", "other_user", "is_pellora"},
// then those of "cwd", "service", "service_manager", "container" and "connections" that are set.
template <> struct RecordOf<PortEntry> {
    static constexpr std::string_view name = "PortEntry";
    static constexpr auto members
        = std::tuple { member("port", &PortEntry::port), member("protocol", &PortEntry::protocol),
              member("pid", &PortEntry::pid), member("process_name", &PortEntry::process_name),
              member("command", &PortEntry::command), member("user", &PortEntry::user),
              member("other_user", &PortEntry::other_user), member("is_pellora", &PortEntry::is_pellora),
              member_when_set("cwd", &PortEntry::cwd), member_when_set("service", &PortEntry::service),
              member_when_set("service_manager", &PortEntry::service_manager),
              member_when_set("container", &PortEntry::container),
              member_when_set("connections", &PortEntry::connections) };
};

} // namespace pellora
