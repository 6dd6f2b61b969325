#include "core/bridge/dispatcher.h"

#include <exception>

#include "core/text.h"
#include "core/validate_path.h"

namespace pellora {

Dispatcher::Dispatcher(Context context, std::span<CommandSpec const> table)
    : m_context(std::move(context))
    , m_table(table)
{
}

Result<PreparedCall> Dispatcher::prepare(std::string_view command, json const& arguments)
{
    for (auto const& spec : m_table) {
        if (spec.name != command)
            continue;
        auto args = Args::decode(spec.name, spec.args, arguments);
        if (!args)
            return fail(shown_text(args.error()));
        auto run = [this, &spec, args = std::move(*args)]() -> Result<json> {
            // Checked afresh on every run, on a copy, so a prepared call may run more than once.
            auto values = args.values();
            for (std::size_t i = 0; i < spec.args.size(); ++i) {
                auto const check = spec.args[i].check;
                if (check == PathCheck::None)
                    continue;
                auto& text = std::get<std::string>(values[i]);
                auto checked = validate_path(text, m_context.folders, m_context.volume_roots);
                if (!checked)
                    return fail(checked.error());
                values[i] = check == PathCheck::Resolved ? std::move(*checked)
                                                         : std::filesystem::path(std::move(text));
            }
            return spec.body(m_context, values);
        };
        return PreparedCall { spec.runs_on, std::move(run) };
    }
    return fail(shown_text("Unknown command: " + std::string(command)));
}

Result<json> run_call(PreparedCall const& call)
{
    auto const prefix = call.runs_on == RunsOn::Worker ? "Task join error: " : "Internal error: ";
    try {
        auto reply = call.run();
        // Error texts quote what the caller sent (paths, names, addresses) and what the system said:
        // none of it may break the line it is shown on or drive the terminal it is printed to.
        if (!reply)
            return fail(shown_text(reply.error()));
        return reply;
    } catch (std::exception const& error) {
        return fail(prefix + shown_text(error.what()));
    } catch (...) {
        return fail(prefix + std::string("the task ended abnormally"));
    }
}

} // namespace pellora
