// The floors of the start-up benchmark: the least a program does to show what Pellora shows at start.
//
//   bench_webview_floor          the bare web view, set up as Pellora sets up its own: the same painting
//                                mode (painted by the processor when there is no graphics processor), web
//                                storage and caches in folders of its own with the same cache model, and
//                                one page served from memory under the application's own scheme with the
//                                same content policy and headers. The page is a heading and one script
//                                file that sends one message; the reply to it is the first answered command.
//   bench_webview_floor --gtk    a GTK window with a label and no web view: what the window alone costs.
//
// Both print "paint <ms since the epoch>" when the first content was painted (the web view: the page's
// first contentful paint, as Pellora's shell logs it; the GTK window: its first drawn frame) and
// "answered" once the first command was answered (the GTK window: with its first frame).
#include <cstdio>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "shell/common/content_policy.h"
#include "shell/common/navigation_rules.h"
#include "shell/common/page_nonce.h"
#include "shell/common/paint_timing_script.h"
#include "shell/linux/page_painting.h"

namespace {

using namespace pellora;

constexpr char kPage[] = R"(<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Floor</title>
<script src="floor.js" type="module"></script></head><body><h1>Floor</h1></body></html>)";

constexpr char kScript[] = R"(window.webkit.messageHandlers.floor.postMessage({ command: 'ping', args: null })
  .then((reply) => { document.title = String(reply); });
)";

double now_epoch_ms() { return static_cast<double>(g_get_real_time()) / 1000.0; }

void say(std::string const& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Serves the page and its script as Pellora's shell serves its files: from memory, with the type, the
// content policy (a fresh nonce for the page) and the same headers.
void serve(WebKitURISchemeRequest* request, gpointer data)
{
    auto const& policy = *static_cast<ContentPolicy const*>(data);
    std::string_view const path = webkit_uri_scheme_request_get_path(request);
    bool const script = path == "/floor.js";
    std::string body, header;
    char const* mime = nullptr;
    if (script) {
        body = kScript;
        mime = "text/javascript";
        header = policy_text(policy);
    } else {
        auto const nonce = make_nonce();
        body = add_nonce_to_page(kPage, nonce);
        mime = "text/html";
        header = page_policy_text(policy, nonce, {});
    }
    auto* text = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(
        text->data(), text->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, text);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response
        = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, mime);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime);
    soup_message_headers_append(headers, "Content-Security-Policy", header.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer)
{
    JSCValue* answer = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    say("answered");
    return TRUE;
}

void on_timing(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer)
{
    JSCValue* at = jsc_value_object_get_property(webkit_javascript_result_get_js_value(result), "at");
    if (jsc_value_is_number(at))
        say("paint " + std::to_string(jsc_value_to_double(at)));
    g_object_unref(at);
}

void add_script(WebKitUserContentManager* manager, std::string_view source)
{
    std::string const text(source);
    auto* script = webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

GtkWidget* new_window()
{
    auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Floor");
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 720);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    return window;
}

void run_web_view()
{
    choose_page_painting();
    std::string const data_dir = std::string(g_get_user_data_dir()) + "/pellora-floor/webkit";
    std::string const cache_dir = std::string(g_get_user_cache_dir()) + "/pellora-floor/webkit";
    auto* data = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
    auto* context = webkit_web_context_new_with_website_data_manager(data);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    static ContentPolicy const policy = base_content_policy("");
    std::string const scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(), serve, const_cast<ContentPolicy*>(&policy), nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    auto* settings = webkit_settings_new_with_settings(
        "javascript-can-access-clipboard", TRUE, "javascript-can-open-windows-automatically", FALSE, nullptr);
    auto* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-with-reply-received::floor", G_CALLBACK(on_message), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "floor", nullptr);
    std::string const timing(kPaintTimingHandler);
    g_signal_connect(manager, ("script-message-received::" + timing).c_str(), G_CALLBACK(on_timing), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, timing.c_str());
    add_script(manager, kPaintTimingScript);

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings",
        settings, "user-content-manager", manager, nullptr));
    auto* window = new_window();
    // As Pellora does: the page is requested before the window is shown.
    webkit_web_view_load_uri(view, (std::string(kAppOrigin) + "/").c_str());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
}

gboolean first_draw(GtkWidget* widget, cairo_t*, gpointer)
{
    // The frame is drawn once this handler and the window's own drawing have run.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(first_draw), nullptr);
    g_idle_add(
        [](gpointer) -> gboolean {
            say("paint " + std::to_string(now_epoch_ms()));
            say("answered");
            return G_SOURCE_REMOVE;
        },
        nullptr);
    return FALSE;
}

void run_gtk_window()
{
    auto* window = new_window();
    auto* label = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(label), "<span size='xx-large' weight='bold'>Floor</span>");
    gtk_container_add(GTK_CONTAINER(window), label);
    g_signal_connect(window, "draw", G_CALLBACK(first_draw), nullptr);
    gtk_widget_show_all(window);
}

} // namespace

int main(int argc, char** argv)
{
    bool const gtk_only = argc > 1 && std::string_view(argv[1]) == "--gtk";
    gtk_init(&argc, &argv);
    if (gtk_only)
        run_gtk_window();
    else
        run_web_view();
    gtk_main();
    return 0;
}
