// core/ports/port_entry.h: one listening port with the process that holds it.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace pellora {

struct PortEntry {
    std::uint16_t port = 0;
    std::string protocol; // "TCP" or "UDP"
    std::uint32_t pid = 0; // 0 when the tool does not tell (netstat)
    std::string process_name; // as the tool printed it; "unknown" for netstat entries
    std::string command; // the full command line, else the process name; empty for netstat entries
    std::string user; // as the tool printed it; empty for netstat entries

    bool operator==(PortEntry const&) const = default;
};

// {"port", "protocol", "pid", "process_name", "command", "user"}, in that order.
void to_json(nlohmann::ordered_json& out, PortEntry const& entry);

} // namespace pellora
