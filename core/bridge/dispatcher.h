// core/bridge/dispatcher.h: one command call, from its name and JSON arguments to its JSON reply.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "core/bridge/command_table.h"

namespace pellora {

// A call whose arguments have been decoded; running it does the bridge's path checks and then the body.
struct PreparedCall {
    RunsOn runs_on;
    std::function<Result<json>()> run;
};

class Dispatcher {
public:
    explicit Dispatcher(Context context, std::span<CommandSpec const> table = command_table());

    // Looks the command up (exact name) and decodes its arguments. Fails with "Unknown command: <name>"
    // or the argument error naming the command and the key; nothing has run then.
    [[nodiscard]] Result<PreparedCall> prepare(std::string_view command, json const& arguments);

    [[nodiscard]] Context& context() { return m_context; }

private:
    Context m_context;
    std::span<CommandSpec const> m_table;
};

// Runs a prepared call to its reply. A body that ends abnormally (by an exception) is answered with
// "Task join error: <its text>" for worker commands and "Internal error: <its text>" for the others.
// Every error text (prepare's too) is shown_text: control characters in what it quotes are escaped.
[[nodiscard]] Result<json> run_call(PreparedCall const& call);

} // namespace pellora
