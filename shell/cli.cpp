#include "shell/cli.h"

#include <future>
#include <ostream>
#include <thread>

#include "core/bridge/dispatcher.h"
#include "core/bridge/startup.h"
#include "core/json_reader.h"
#include "core/text.h"
#include "platform/app_dirs.h"

namespace pellora {

namespace {

// One command through the window's own dispatch, as `pellora invoke` and `pellora open` run it.
Result<json> run_command(std::string const& command, json const& arguments)
{
    auto folders = app_folders(platform::current_environment());
    auto state = load_app_state(folders);
    auto context = native_context(*state, std::move(folders));
    // A browser started here must not hold the caller's pipe open: $(pellora invoke ...) would wait
    // until the browser is closed.
    context.browser_streams = platform::Streams::Null;
    Dispatcher dispatcher(std::move(context));
    auto call = dispatcher.prepare(command, arguments);
    Result<json> reply = call ? Result<json> {} : fail(call.error());
    if (call) {
        if (call->runs_on == RunsOn::Worker) {
            // Worker commands run off the calling thread, as they do under the window.
            auto task = std::async(std::launch::async, [&] { return run_call(*call); });
            reply = task.get();
        } else {
            reply = run_call(*call);
        }
    }
    return reply;
}

} // namespace

int run_invoke(std::vector<std::string> const& words, std::ostream& out, std::ostream& err)
{
    if (words.empty() || words.size() > 2) {
        err << "usage: pellora invoke COMMAND [JSON-ARGUMENTS]\n";
        return 2;
    }
    json arguments = nullptr;
    if (words.size() == 2) {
        auto parsed = parse_json(words[1]);
        if (!parsed) {
            err << "Invalid JSON arguments: " << shown_text(words[1]) << "\n";
            return 2;
        }
        arguments = std::move(*parsed);
    }
    auto reply = run_command(words[0], arguments);
    if (!reply) {
        err << reply.error() << "\n";
        return 1;
    }
    out << reply->dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

int run_open(std::vector<std::string> const& words, std::ostream& err)
{
    // Without a link (a launcher started from the desktop's menu) the profile opens its own start page.
    if (words.empty() || words.size() > 2) {
        err << "usage: pellora open PROFILE [URL]\n";
        return 2;
    }
    json arguments = { { "profile", words[0] } };
    if (words.size() == 2)
        arguments["url"] = words[1];
    auto reply = run_command("open_url", arguments);
    if (!reply) {
        err << reply.error() << "\n";
        return 1;
    }
    // The browser runs: what went wrong after it started is said, but is no failure.
    if (reply->is_object() && reply->contains("warning") && (*reply)["warning"].is_string())
        err << (*reply)["warning"].get<std::string>() << "\n";
    return 0;
}

} // namespace pellora
