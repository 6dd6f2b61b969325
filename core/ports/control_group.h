// core/ports/control_group.h: what a process's control groups say about who runs it: the systemd service
// that manages it, and the container it belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

struct ControlGroupOwner {
    // The systemd service unit whose manager started the process and restarts or stops it
    // ("postgresql@15-main.service"). Scopes (login sessions, terminals, applications the desktop started)
    // and the desktop's application units ("app-…") are not services: their processes are the user's own.
    std::optional<std::string> service;
    // Which manager runs the service: "system", or "user" for a unit of the user's own manager.
    std::optional<std::string> service_manager;
    // The id of the container the process runs in, when a control group names one (Docker, Podman,
    // containerd, CRI-O, LXC).
    std::optional<std::string> container;

    bool operator==(ControlGroupOwner const&) const = default;
};

// Reads the text of a process's control-group list ("<hierarchy>:<controllers>:<path>" lines, as
// /proc/<pid>/cgroup holds them). The service comes from systemd's own hierarchy (the named "systemd"
// one, else the unified one); the container from whichever line names it. Lines that do not parse are
// skipped; nothing fails.
[[nodiscard]] ControlGroupOwner control_group_owner(std::string_view text);

} // namespace pellora
