// core/profile/profile_locks.h: the lock links browsers keep while they run on a folder, and whether the
// process a lock names is still the one that wrote it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/flatpak_sandboxes.h"

namespace pellora {

// Chrome-style browsers write "SingletonLock" in the user-data folder as a link to "<host>-<pid>" (the
// host name may itself hold hyphens); Firefox-family browsers write "lock" in the profile folder as a
// link to "<address>:+<pid>". None for any other text or a pid of 0.
struct ChromeLockOwner {
    std::string host;
    std::uint32_t pid = 0;

    bool operator==(ChromeLockOwner const&) const = default;
};
[[nodiscard]] std::optional<ChromeLockOwner> parse_singleton_lock(std::string_view target);
[[nodiscard]] std::optional<std::uint32_t> parse_firefox_lock(std::string_view target);

// The process holding the folder's "SingletonLock", as this system numbers it: none when there is no such
// link, it names another host, or its process has ended. A process that started after the link was
// written got the number of a browser that ended without removing its lock, and does not count; nor does a
// process without a command line (a kernel thread).
// A browser in a Flatpak sandbox writes the number it has inside the sandbox: the instances that
// `runtime_dir` lists (platform/flatpak_sandboxes.h) are asked first, the one whose own folder
// (~/.var/app/<id>) holds the lock's folder before the others, and that number is taken as this system's
// only after the app's own instances. A lock written by a sandbox that has ended names no process then.
[[nodiscard]] std::optional<std::uint32_t> chrome_lock_holder(std::filesystem::path const& user_data_folder,
    std::filesystem::path const& runtime_dir = platform::session_runtime_dir());

// The same for a Firefox-family profile folder's "lock".
[[nodiscard]] std::optional<std::uint32_t> firefox_lock_holder(std::filesystem::path const& profile_folder,
    std::filesystem::path const& runtime_dir = platform::session_runtime_dir());

} // namespace pellora
