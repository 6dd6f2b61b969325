#include "core/ports/kill_port.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <unistd.h>

#include "core/ports/control_group.h"
#include "core/ports/validate_killable_pid.h"
#include "core/text.h"
#include "platform/process_handle.h"
#include "platform/process_place.h"
#include "platform/process_table.h"
#include "platform/process_tree.h"
#include "platform/socket_table.h"

namespace pellora {

namespace {

std::uint32_t own_pid() { return static_cast<std::uint32_t>(::getpid()); }

std::string name_of(std::uint32_t pid)
{
    auto process = platform::find_process(pid);
    return process ? lossy_utf8(process->name) : std::string("process");
}

ControlGroupOwner group_owner_of(std::uint32_t pid)
{
    auto const place = platform::process_place(pid);
    return place.control_groups ? control_group_owner(*place.control_groups) : ControlGroupOwner {};
}

// The refusal for a process a systemd service runs, with the command that stops it through its manager.
std::optional<std::string> service_refusal(std::uint32_t pid)
{
    auto const owner = group_owner_of(pid);
    if (!owner.service)
        return std::nullopt;
    auto const user = owner.service_manager == "user" ? "--user " : "";
    return name_of(pid) + " (PID " + std::to_string(pid) + ") is run by the service " + *owner.service
        + "; stop it with: systemctl " + user + "stop " + *owner.service;
}

// The listener taken by a handle, checked as the row asks: with its port, holding that very port now;
// without it, holding some port in a fresh scan.
Result<platform::ProcessHandle> checked_listener(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, std::string const& refused)
{
    auto const number = std::to_string(pid);
    if (!port) {
        if (auto valid = validate_killable_pid(pid, tools); !valid)
            return fail(valid.error());
    }
    auto process = platform::ProcessHandle::open(pid);
    if (!process)
        return fail("Process " + number + " not found");
    if (!port)
        return std::move(*process);
    auto const holds = platform::process_holds_port(pid, *port);
    if (!holds) {
        auto const error = holds.error();
        if (error.value() == ESRCH)
            return fail("Process " + number + " not found");
        // Another user's process: its descriptors cannot be looked at, and it could not be signalled.
        if (error.value() == EACCES || error.value() == EPERM)
            return fail(refused + number);
        return fail("Cannot tell whether process " + number + " still listens on port "
            + std::to_string(*port) + ": " + error.message());
    }
    if (!*holds)
        return fail("Process " + number + " no longer listens on port " + std::to_string(*port)
            + "; scan the ports again");
    return std::move(*process);
}

// The processes below the listener, the deepest first, each taken by a handle and then checked to still
// be below it: a number that was given to another process between the reading of the table and the
// handle's taking is left out. Pellora's own processes and those a service runs are left out too.
std::vector<platform::ProcessHandle> tree_below(platform::ProcessHandle const& listener)
{
    auto const below = platform::descendants_of(listener.pid());
    auto const own = own_pid();
    std::vector<std::uint32_t> members { listener.pid() };
    std::vector<platform::ProcessHandle> handles;
    // The list is deepest first: walk it from the listener's side so each parent is checked before its
    // children, then give the handles back deepest first.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        auto const pid = *it;
        // Pellora itself (when it was started below the listener) is left out, and with it every process
        // below it: their parent is not among the members.
        if (pid < 100 || pid == own)
            continue;
        auto handle = platform::ProcessHandle::open(pid);
        if (!handle)
            continue;
        auto const parent = platform::parent_of(pid);
        if (!parent || std::find(members.begin(), members.end(), *parent) == members.end())
            continue;
        if (group_owner_of(pid).service)
            continue;
        members.push_back(pid);
        handles.push_back(std::move(*handle));
    }
    std::reverse(handles.begin(), handles.end());
    return handles;
}

Result<KillOutcome> end_tree(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, platform::Signal signal, std::string const& refused,
    std::chrono::milliseconds wait)
{
    if (pid < 100)
        return fail(validate_killable_pid(pid, tools).error());
    // A listener Pellora holds (its automation port, or one it inherited) is never a reason to end it.
    if (pid == own_pid())
        return fail("Refusing to kill Pellora itself (PID " + std::to_string(pid) + ")");
    auto listener = checked_listener(pid, port, tools, refused);
    if (!listener)
        return fail(listener.error());
    if (auto refusal = service_refusal(pid))
        return fail(*refusal);

    auto below = tree_below(*listener);
    // The descendants were found as the listener's while it ran: if it has ended meanwhile, its number may
    // be another process's, and nothing is signalled.
    if (listener->ended())
        return fail("Process " + std::to_string(pid) + " not found");
    for (auto const& process : below)
        (void)process.send(signal); // one that ended meanwhile, or refuses, shows among those still running
    if (auto const sent = listener->send(signal); !sent) {
        if (sent.error().value() == ESRCH)
            return fail("Process " + std::to_string(pid) + " not found");
        return fail(refused + std::to_string(pid));
    }

    std::vector<platform::ProcessHandle> all;
    all.push_back(std::move(*listener));
    for (auto& process : below)
        all.push_back(std::move(process));
    (void)platform::ProcessHandle::wait_for_end(all, wait);

    KillOutcome outcome;
    outcome.signalled = static_cast<std::uint32_t>(all.size());
    for (auto const& process : all) {
        if (process.ended())
            continue;
        bool const is_listener = process.pid() == pid;
        bool listening = false;
        if (is_listener && port)
            listening = platform::process_holds_port(pid, *port).value_or(false);
        outcome.still_running.push_back({ process.pid(), name_of(process.pid()), is_listener, listening });
    }
    outcome.ended = outcome.still_running.empty();
    return outcome;
}

} // namespace

Result<KillOutcome> kill_port(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, std::chrono::milliseconds wait)
{
    return end_tree(pid, port, tools, platform::Signal::Terminate, "Failed to kill process ", wait);
}

Result<KillOutcome> force_kill_port(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, std::chrono::milliseconds wait)
{
    return end_tree(pid, port, tools, platform::Signal::Kill, "Failed to force kill process ", wait);
}

} // namespace pellora
