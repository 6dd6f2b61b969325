/*
 * Looks the process up once and joins its arguments, falling back to the name when the joined text
 * is empty, as with no arguments or a single empty one.
 */
#include "core/ports/process_command.h"

#include "core/text.h"
#include "platform/process_table.h"

namespace pellora {

std::optional<std::string> get_process_command(std::uint32_t pid)
{
    auto process = platform::find_process(pid);
    if (!process)
        return std::nullopt;
    std::string command;
    for (std::size_t i = 0; i < process->args.size(); ++i) {
        if (i > 0)
            command += ' ';
        command += lossy_utf8(process->args[i]);
    }
    if (command.empty())
        return lossy_utf8(process->name);
    return command;
}

} // namespace pellora
