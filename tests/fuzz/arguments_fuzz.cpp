// A command call's arguments as the shell receives them, fed any bytes: read as JSON and decoded for every
// command of the table (nothing runs).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bridge/command_table.h"
#include "core/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto arguments = pellora::parse_json({ reinterpret_cast<char const*>(data), size });
    if (!arguments)
        return 0;
    for (auto const& command : pellora::command_table())
        (void)pellora::Args::decode(command.name, command.args, *arguments);
    return 0;
}
