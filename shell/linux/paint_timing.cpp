/*
 * Has the page report a paint time through a script message, which ends as one debug line in the
 * log. The script and its receiver are added together, or not at all when debug lines are off.
 */
#include "shell/linux/paint_timing.h"

#include <string>

#include "core/log.h"
#include "shell/common/paint_timing_script.h"

namespace pellora::gtk {

namespace {

void on_timing(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer)
{
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_object(value))
        return;
    JSCValue* at = jsc_value_object_get_property(value, "at");
    if (jsc_value_is_number(at))
        log::get("shell")->debug("[PAINT] first-contentful-paint at {:.1f}", jsc_value_to_double(at));
    // The property getter hands over a reference of its own, so it is released whether or not it
    // was a number.
    g_object_unref(at);
}

} // namespace

void attach_paint_timing(WebKitUserContentManager* manager)
{
    if (!log::get("shell")->should_log(spdlog::level::debug))
        return;
    std::string const handler(kPaintTimingHandler);
    // Connected before the name is registered, so no message arrives without a receiver.
    g_signal_connect(
        manager, ("script-message-received::" + handler).c_str(), G_CALLBACK(on_timing), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, handler.c_str());
    std::string const source(kPaintTimingScript);
    auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

} // namespace pellora::gtk
