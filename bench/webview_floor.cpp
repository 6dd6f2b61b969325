// The floor of the start-up benchmark: the least a WebKitGTK program does to show a static page and answer
// one message from it. It prints "answered <ms>" (milliseconds since it started) when it has replied.
#include <chrono>
#include <cstdio>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

auto const start = std::chrono::steady_clock::now();

constexpr char kPage[] = R"(<!doctype html><html><body><h1>Floor</h1>
<script>window.webkit.messageHandlers.floor.postMessage('ping').then(r => document.title = r);</script>
</body></html>)";

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer)
{
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "[]");
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("answered %.1f\n", ms);
    std::fflush(stdout);
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    auto* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-with-reply-received::floor", G_CALLBACK(on_message), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "floor", nullptr);
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(manager));
    auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 720);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    webkit_web_view_load_html(view, kPage, "about:blank");
    gtk_main();
    return 0;
}
