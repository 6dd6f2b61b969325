// core/log.h: the levelled diagnostic log, one logger per target, silent unless PELLORA_LOG names a level.
#pragma once

#include <memory>
#include <string>

#include <spdlog/logger.h>

namespace pellora::log {

// Reads PELLORA_LOG (error, warn, info, debug or trace) and, when it names a level, sends every
// logger's lines of that level and above to standard error. Without it nothing is written anywhere.
void init_from_environment();

// The logger of one target, such as "profile_core::scanner"; created on first use.
[[nodiscard]] std::shared_ptr<spdlog::logger> get(std::string const& target);

} // namespace pellora::log
