// platform/flatpak_sandboxes.h: the Flatpak sandboxes running in this user's session, and their processes
// as this system numbers them. A sandbox has a process-number space of its own, so the number a sandboxed
// browser writes into its lock file is not the one this system knows the process by.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellora::platform {

// One running Flatpak app: its id, its own folder (~/.var/app/<id>) and its process-number space (the
// number the system gives that namespace).
struct FlatpakInstance {
    std::string app_id;
    std::filesystem::path app_folder;
    std::uint64_t pid_namespace = 0;

    bool operator==(FlatpakInstance const&) const = default;
};

// The folder Flatpak keeps its running instances in: $XDG_RUNTIME_DIR, else /run/user/<uid>.
[[nodiscard]] std::filesystem::path session_runtime_dir();

// The instances that `runtime_dir`/.flatpak/<instance>/ describes (its "info" names the app and its folder,
// its "bwrapinfo.json" the namespaces); an instance whose files cannot be read, or which names no pid
// namespace, is left out. Empty when nothing runs (no such folder).
[[nodiscard]] std::vector<FlatpakInstance> flatpak_instances(std::filesystem::path const& runtime_dir);

// The process whose own number inside the pid namespace `pid_namespace` is `inner_pid` (the last of its
// "NSpid" numbers), as this system numbers it; none when no visible process is that one.
[[nodiscard]] std::optional<std::uint32_t> process_in_pid_namespace(
    std::uint64_t pid_namespace, std::uint32_t inner_pid);

// The number of the pid namespace the process runs in; none when it cannot be read.
[[nodiscard]] std::optional<std::uint64_t> pid_namespace_of(std::uint32_t pid);

} // namespace pellora::platform
