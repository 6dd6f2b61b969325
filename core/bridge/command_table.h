// core/bridge/command_table.h: the commands the user interface may call, their arguments and threads.
#pragma once

#include <span>

#include "core/bridge/command.h"

namespace pellora {

// Every command, in a fixed order.
[[nodiscard]] std::span<CommandSpec const> command_table();

} // namespace pellora
