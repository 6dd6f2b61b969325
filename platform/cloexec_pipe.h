// platform/cloexec_pipe.h: a pipe whose two ends no started program inherits.
#pragma once

namespace pellora::platform {

// Like pipe(), with both ends closed on exec. On Linux they are made so atomically, so a program that
// another thread starts at the same moment cannot inherit them. Answers 0, or -1 with errno set.
[[nodiscard]] int cloexec_pipe(int fds[2]);

} // namespace pellora::platform
