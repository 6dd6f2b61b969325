// platform/cloexec.h: pipes and sockets that no program started by this process inherits.
#pragma once

#include <mutex>

#include "platform/expected.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

struct PipeEnds {
    UniqueFd read;
    UniqueFd write;
};

// A pipe with both ends closed on exec. On Linux they are made so atomically, so a program that another
// thread starts at the same moment cannot inherit them; where the system has no such call (macOS), the
// flag is set under the program-start lock below. Fails with the system's error.
[[nodiscard]] Expected<PipeEnds> open_pipe();

// A socket (socket(2)'s domain, type and protocol) closed on exec, made the same way as the pipe.
[[nodiscard]] Expected<UniqueFd> open_socket(int domain, int type, int protocol = 0);

// Held while this process starts a program (spawn_detached, run_tool), so that none of its own starts
// copies a descriptor made by open_pipe or open_socket before that descriptor is closed on exec.
[[nodiscard]] std::unique_lock<std::mutex> hold_program_start();

} // namespace pellora::platform
