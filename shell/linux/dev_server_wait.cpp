/*
 * Turns a failed load of one address into a notice page and a retry loop. A failed load starts a
 * one-second timer, each tick opens a trial connection unless one is still under way, and the
 * first connection accepted stops the timer and loads the address again. `m_timer` and `m_trying`
 * carry the state between these callbacks.
 */
#include "shell/linux/dev_server_wait.h"

#include <utility>

#include "core/log.h"
#include "shell/common/dev_server_notice.h"

namespace pellora::gtk {

DevServerWait::DevServerWait(WebKitWebView* view, std::string address)
    : m_view(retain(view))
    , m_address(std::move(address))
    , m_client(g_socket_client_new())
    , m_cancel(g_cancellable_new())
{
    // Two seconds outlast the one-second tick, so a tick can find the last attempt unfinished;
    // `m_trying` makes it skip.
    g_socket_client_set_timeout(m_client.get(), 2);
    g_signal_connect(m_view.get(), "load-failed", G_CALLBACK(load_failed), this);
}

DevServerWait::~DevServerWait()
{
    // An attempt still under way then ends as cancelled, which `connected` checks before it
    // touches `data`.
    g_cancellable_cancel(m_cancel.get());
    if (m_timer)
        g_source_remove(m_timer);
    g_signal_handlers_disconnect_by_data(m_view.get(), this);
}

gboolean DevServerWait::load_failed(
    WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
{
    auto& self = *static_cast<DevServerWait*>(data);
    // A load the window itself stopped (another took its place) is no sign of a missing server.
    if (!uri || !g_str_has_prefix(uri, self.m_address.c_str())
        || g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        return FALSE;
    std::string const reason = error ? error->message : "The server does not answer";
    log::get("shell")->warn("[DEV] {} does not answer: {}", self.m_address, reason);
    webkit_web_view_load_alternate_html(
        view, dev_server_notice_html(self.m_address, reason).c_str(), uri, nullptr);
    // A further failed load while the timer runs must not start a second one, whose predecessor's
    // id would be lost.
    if (!self.m_timer)
        self.m_timer = g_timeout_add_seconds(1, tick, &self);
    return TRUE;
}

gboolean DevServerWait::tick(gpointer data)
{
    auto& self = *static_cast<DevServerWait*>(data);
    if (!self.m_trying) {
        self.m_trying = true;
        // Port 80 counts only when the address names none.
        g_socket_client_connect_to_uri_async(
            self.m_client.get(), self.m_address.c_str(), 80, self.m_cancel.get(), connected, &self);
    }
    return G_SOURCE_CONTINUE;
}

void DevServerWait::connected(GObject* client, GAsyncResult* result, gpointer data)
{
    GError* raw = nullptr;
    Owned<GSocketConnection> connection(
        g_socket_client_connect_to_uri_finish(G_SOCKET_CLIENT(client), result, &raw));
    OwnedError error(raw);
    // Cancelled: the window is closing and `data` may be gone.
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return;
    auto& self = *static_cast<DevServerWait*>(data);
    self.m_trying = false;
    if (!connection)
        return;
    log::get("shell")->info("[DEV] {} answers; loading it", self.m_address);
    g_source_remove(self.m_timer);
    // Zero lets a later failed load start the timer again and keeps the destructor from removing a
    // source already gone.
    self.m_timer = 0;
    webkit_web_view_load_uri(self.m_view.get(), self.m_address.c_str());
}

} // namespace pellora::gtk
