// tools/typescript_interface.h: the commands the interface may call, written as TypeScript declarations
// that its bridge is typed from.
#pragma once

#include <span>
#include <string>

#include "core/bridge/command.h"
#include "shell/common/shell_commands.h"

namespace pellora {

// A TypeScript module, formatted as the interface's formatter leaves it: an interface or type for every
// record and named choice the commands use (in the order they first appear), then `CommandArgs` and
// `CommandResults`, which map each command's name to its arguments (undefined for none) and to its reply.
// Fails with a text naming the record when two different records go by one name.
[[nodiscard]] Result<std::string> typescript_interface(
    std::span<CommandSpec const> commands, std::span<ShellCommand const> shell_commands);

} // namespace pellora
