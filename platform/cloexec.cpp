/*
 * Hands out one process-wide lock, held until the returned unique_lock is released or destroyed.
 */
#include "platform/cloexec.h"

namespace pellora::platform {

std::unique_lock<std::mutex> hold_program_start()
{
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

} // namespace pellora::platform
