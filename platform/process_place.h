// platform/process_place.h: where a process runs: the folder it works in and the control groups it is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pellora::platform {

struct ProcessPlace {
    // The process's working folder as the system names it (absolute, bytes as given); none when the
    // system does not show it to this user (another user's process) or the process is gone.
    std::optional<std::string> working_folder;
    // The text of the process's control-group list, one "<hierarchy>:<controllers>:<path>" line each
    // (Linux); none where the system has no such list or does not show it.
    std::optional<std::string> control_groups;

    bool operator==(ProcessPlace const&) const = default;
};

// Read afresh; every member the system does not tell is left unset, nothing fails.
[[nodiscard]] ProcessPlace process_place(std::uint32_t pid);

} // namespace pellora::platform
