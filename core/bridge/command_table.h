// core/bridge/command_table.h: the commands the user interface may call, their arguments and threads.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"

namespace pellora {

enum class RunsOn {
    Main, // to completion on the calling thread, one at a time
    Worker, // on the pool for blocking work; the reply comes when the work ends
};

using CommandBody = std::function<Result<json>(Context&, Args const&)>;

struct CommandSpec {
    std::string_view name;
    std::vector<ArgSpec> args;
    RunsOn runs_on;
    CommandBody body;
};

// Every command, in a fixed order.
[[nodiscard]] std::span<CommandSpec const> command_table();

// The reply of a command whose body is not part of this build yet.
[[nodiscard]] Result<json> not_built(std::string_view command);

} // namespace pellora
