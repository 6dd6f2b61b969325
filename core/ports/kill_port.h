// core/ports/kill_port.h: ending the process behind a listening port with the processes it started,
// gently or by force, and saying what is still running afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/result.h"
#include "platform/port_tools.h"

namespace pellora {

// A process of the ended tree that had not ended when the wait was over.
struct StillRunning {
    std::uint32_t pid = 0;
    std::string process_name;
    // It is the listener itself (not one of the processes it started).
    bool listener = false;
    // It still holds a socket listening on the row's port.
    bool listening = false;

    bool operator==(StillRunning const&) const = default;
};

struct KillOutcome {
    // The listener and every process below it that was asked to end have ended.
    bool ended = false;
    // How many processes were asked to end: the listener and the processes below it.
    std::uint32_t signalled = 0;
    // Those that had not ended within the wait, the listener first.
    std::vector<StillRunning> still_running;

    bool operator==(KillOutcome const&) const = default;
};

template <> struct RecordOf<StillRunning> {
    static constexpr std::string_view name = "StillRunning";
    static constexpr auto members
        = std::tuple { member("pid", &StillRunning::pid), member("process_name", &StillRunning::process_name),
              member("listener", &StillRunning::listener), member("listening", &StillRunning::listening) };
};

template <> struct RecordOf<KillOutcome> {
    static constexpr std::string_view name = "KillOutcome";
    static constexpr auto members = std::tuple { member("ended", &KillOutcome::ended),
        member("signalled", &KillOutcome::signalled), member("still_running", &KillOutcome::still_running) };
};

// How long a kill waits for the processes it asked to end.
inline constexpr std::chrono::milliseconds kTerminateWait { 3000 };
inline constexpr std::chrono::milliseconds kForceKillWait { 2000 };

// Asks the process behind a listening port to end with the terminate signal, together with every process
// below it (its children and theirs, the deepest first, then the listener), then waits until they have
// all ended or `wait` has passed, and says which are still running.
//
// Refused before any signal: pids below 100 as with validate_killable_pid; Pellora's own ("Refusing to kill
// Pellora itself (PID <pid>)"); a process that a systemd service runs ("<name> (PID <pid>) is run by the
// service <unit>; stop it with: systemctl [--user] stop <unit>"), since its manager would start it again or
// count it as failed. With the row's `port`, the process is taken by a handle and must, at the moment of the
// first signal, still hold a socket listening on that port (by the socket's own number, not by its pid in a
// fresh scan): "Process <pid> no longer listens on port <port>; scan the ports again". Without it, the pid
// must hold some port in a fresh scan (validate_killable_pid). Every process of the tree is signalled
// through a handle taken while it was still the listener's descendant, so a number given to another
// process meanwhile never gets a signal. Pellora and the processes below it are never part of the tree,
// nor is a process a service runs. Fails with "Process <pid> not found" when the listener is gone, "Failed
// to kill process <pid>" when the system refuses the listener's signal (another user's process).
[[nodiscard]] Result<KillOutcome> kill_port(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, std::chrono::milliseconds wait = kTerminateWait);

// The same with the kill signal, which cannot be ignored; a refused signal gives
// "Failed to force kill process <pid>".
[[nodiscard]] Result<KillOutcome> force_kill_port(std::uint32_t pid, std::optional<std::uint16_t> port,
    platform::PortTools const& tools, std::chrono::milliseconds wait = kForceKillWait);

} // namespace pellora
