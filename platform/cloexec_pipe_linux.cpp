/*
 * Creates the pipe and flags both ends in one pipe2 call.
 */
#include "platform/cloexec_pipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace pellora::platform {

int cloexec_pipe(int fds[2]) { return ::pipe2(fds, O_CLOEXEC); }

} // namespace pellora::platform
