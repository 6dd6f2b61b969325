#include "core/ports/control_group.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace pellora {

namespace {

std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto const slash = path.find('/');
        if (auto part = path.substr(0, slash); !part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

bool is_hex(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// "user@1000.service": the unit of a user's own service manager; the units below it are that user's.
bool is_user_manager(std::string_view unit)
{
    if (!unit.starts_with("user@") || !unit.ends_with(".service"))
        return false;
    auto const uid = unit.substr(5, unit.size() - 5 - 8);
    return !uid.empty()
        && std::all_of(uid.begin(), uid.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The container id a control-group name holds: "docker-<id>.scope", "libpod-<id>.scope",
// "cri-containerd-<id>.scope", "crio-<id>.scope"; "<id>" under "docker" (the cgroupfs driver);
// "lxc.payload.<name>".
std::optional<std::string> container_in(std::vector<std::string_view> const& parts)
{
    constexpr std::string_view scoped[] = { "docker-", "libpod-", "cri-containerd-", "crio-" };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto const part = parts[i];
        if (part.ends_with(".scope")) {
            auto const name = part.substr(0, part.size() - 6);
            for (auto const prefix : scoped) {
                // Podman's "libpod-conmon-<id>" is its monitor beside the container, not the container.
                if (name.starts_with(prefix) && is_hex(name.substr(prefix.size()))
                    && name.size() - prefix.size() >= 12)
                    return std::string(name.substr(prefix.size()));
            }
        }
        if (i > 0 && parts[i - 1] == "docker" && part.size() >= 12 && is_hex(part))
            return std::string(part);
        if (part.starts_with("lxc.payload.") && part.size() > 12)
            return std::string(part.substr(12));
    }
    return std::nullopt;
}

struct Line {
    std::string_view controllers;
    std::string_view path;
};

std::vector<Line> lines_of(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        auto const first = line.find(':');
        if (first == std::string_view::npos)
            continue;
        auto const second = line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        lines.push_back({ line.substr(first + 1, second - first - 1), line.substr(second + 1) });
    }
    return lines;
}

} // namespace

ControlGroupOwner control_group_owner(std::string_view text)
{
    ControlGroupOwner owner;
    auto const lines = lines_of(text);
    std::optional<std::string_view> systemd_path;
    for (auto const& line : lines) {
        if (line.controllers == "name=systemd")
            systemd_path = line.path;
    }
    for (auto const& line : lines) {
        if (!systemd_path && line.controllers.empty())
            systemd_path = line.path;
        if (!owner.container)
            owner.container = container_in(components(line.path));
    }
    if (!systemd_path)
        return owner;

    // The process is in the deepest unit of the path; groups below a unit are the unit's own
    // (a service that manages its own groups). A scope or an application unit there is not a service.
    bool in_user_manager = false;
    std::optional<std::string_view> unit;
    bool unit_is_users = false;
    for (auto const part : components(*systemd_path)) {
        if (is_user_manager(part)) {
            in_user_manager = true;
            unit.reset();
            continue;
        }
        if (part.ends_with(".service") || part.ends_with(".scope")) {
            unit = part;
            unit_is_users = in_user_manager;
        }
    }
    if (unit && unit->ends_with(".service") && !unit->starts_with("app-")) {
        owner.service = std::string(*unit);
        owner.service_manager = unit_is_users ? "user" : "system";
    }
    return owner;
}

} // namespace pellora
