/*
 * Carries commands from the page to the shell or the core, and events the other way. A message is
 * checked for the shown address and for its form, then goes to a shell service, to a pool thread
 * or straight to the core on the calling thread; its reply object travels along until an answer is
 * sent. Both directions need the view that attach() stores: before that, events are dropped and
 * messages refused.
 */
#include "shell/linux/bridge.h"

#include <memory>
#include <string>

#include "core/json_reader.h"
#include "core/log.h"
#include "shell/common/injected_script.h"
#include "shell/common/navigation_rules.h"
#include "shell/linux/pending_reply.h"

namespace pellora::gtk {

namespace {

// One worker command on GLib's pool; the reply is sent from the completion callback, on the main thread.
struct WorkerCall {
    std::string command;
    PreparedCall call;
    PendingReply reply;
    // Written by the pool thread before the task returns and read by the completion callback after
    // that, so no lock is needed.
    Result<json> result;
};

void log_answer(std::string const& command, Result<json> const& result)
{
    log::get("shell")->debug("[BRIDGE] answered {} ({})", command, result ? "ok" : "error");
}

// Moves the call and the reply into the task's data, where they live until the task is freed. GLib
// runs the callback in the main context that is current here, so call this on the main thread.
void run_on_pool(std::string command, PreparedCall call, PendingReply reply)
{
    auto* work = new WorkerCall { std::move(command), std::move(call), std::move(reply), {} };
    GTask* task = g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
            auto* work = static_cast<WorkerCall*>(g_task_get_task_data(G_TASK(result)));
            work->reply.send(work->result);
            log_answer(work->command, work->result);
        },
        nullptr);
    g_task_set_task_data(task, work, [](gpointer data) { delete static_cast<WorkerCall*>(data); });
    g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer data, GCancellable*) {
        auto* work = static_cast<WorkerCall*>(data);
        work->result = run_call(work->call);
        g_task_return_boolean(task, TRUE);
    });
    // Drops only our own reference; GLib keeps the task alive until the callback has run.
    g_object_unref(task);
}

} // namespace

Bridge::Bridge(Dispatcher& dispatcher, ShellServices& services, bool development)
    : m_dispatcher(dispatcher)
    , m_services(services)
    , m_development(development)
{
}

void Bridge::attach(WebKitUserContentManager* manager, WebKitWebView* view)
{
    m_view = view;
    // Connected before the handler is registered, so that no message arrives without a listener.
    // The signal holds a bare pointer to this bridge, which must outlive the manager's messages.
    g_signal_connect(manager, "script-message-with-reply-received::pellora", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "pellora", nullptr);
    std::string const source(kInjectedScript);
    auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

void Bridge::emit(std::string_view event, json const& detail)
{
    char const* shown = m_view ? webkit_web_view_get_uri(m_view) : nullptr;
    // is_app_address() also accepts about:blank, so that address is turned away by name.
    if (!shown || !is_app_address(shown, m_development) || std::string_view(shown) == "about:blank") {
        log::get("shell")->debug("[BRIDGE] event {} dropped: no page of the application is shown", event);
        return;
    }
    std::string const name(event);
    // Invalid UTF-8 in the detail is replaced; with the default error handler dump() would throw.
    auto const text = detail.dump(-1, ' ', false, json::error_handler_t::replace);
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "event", "s", name.c_str());
    g_variant_dict_insert(&arguments, "detail", "s", text.c_str());
    std::string const body(kShellEventScript);
    // Name and detail go as arguments instead of being pasted into the script, so quotes in them
    // need no escaping. The call takes over the floating dictionary.
    webkit_web_view_call_async_javascript_function(m_view, body.c_str(), -1, g_variant_dict_end(&arguments),
        nullptr, nullptr, nullptr, nullptr, nullptr);
    log::get("shell")->debug("[BRIDGE] event {}", event);
}

gboolean Bridge::on_message(
    WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self)
{
    static_cast<Bridge*>(self)->handle(value, reply);
    // TRUE tells WebKit that the message is handled, even when the reply is sent later.
    return TRUE;
}

void Bridge::handle(JSCValue* value, WebKitScriptMessageReply* reply)
{
    PendingReply pending(value, reply);
    // Only the application's own page may call the core; navigation never leaves it, but a message that
    // arrives while another address is shown is refused all the same.
    char const* shown = m_view ? webkit_web_view_get_uri(m_view) : nullptr;
    if (!shown || !is_app_address(shown, m_development) || std::string_view(shown) == "about:blank") {
        pending.send(fail("The command bridge only answers the application's own pages"));
        return;
    }

    OwnedString text(jsc_value_to_json(value, 0));
    // The page's own text, but held to the same bounds as any other JSON we read.
    auto parsed = parse_json(text ? text.get() : "");
    // The order matters: an array or a bare number stops at is_object(), before the subscript is
    // reached.
    if (!parsed || !parsed->is_object() || !parsed->contains("command")
        || !(*parsed)["command"].is_string()) {
        pending.send(fail("Malformed message: a command name is required"));
        return;
    }
    auto& message = *parsed;
    auto const command = message["command"].get<std::string>();
    json const args = message.contains("args") ? message["args"] : json(nullptr);

    if (ShellServices::is_service(command)) {
        // The service may answer after this function has returned, so the callback keeps the reply
        // alive through a shared pointer.
        auto shared = std::make_shared<PendingReply>(std::move(pending));
        m_services.call(command, args, [shared, command](Result<json> result) {
            shared->send(result);
            log_answer(command, result);
        });
        return;
    }

    auto call = m_dispatcher.prepare(command, args);
    if (!call) {
        pending.send(fail(call.error()));
        return;
    }
    if (call->runs_on == RunsOn::Worker) {
        run_on_pool(command, std::move(*call), std::move(pending));
        return;
    }
    // Commands not meant for the worker run right here, and the window waits for them: slow ones
    // belong on the worker.
    auto result = run_call(*call);
    pending.send(result);
    log_answer(command, result);
}

} // namespace pellora::gtk
