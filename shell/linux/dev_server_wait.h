// shell/linux/dev_server_wait.h: a development window whose server does not answer shows how to start
// it, and opens it once it answers.
#pragma once

#include <string>

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

class DevServerWait {
public:
    // Watches the loads of `view` from `address` (the development server) from now on: one that fails
    // shows the notice of dev_server_notice_html in its place, and the server is then tried every
    // second, by opening a connection to it, until it takes one; the address is loaded again then.
    DevServerWait(WebKitWebView* view, std::string address);
    ~DevServerWait();

    DevServerWait(DevServerWait const&) = delete;
    DevServerWait& operator=(DevServerWait const&) = delete;

private:
    static gboolean load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
    static gboolean tick(gpointer self);
    static void connected(GObject* client, GAsyncResult* result, gpointer self);

    // Held, so it can still be let go of when the window has gone first.
    Owned<WebKitWebView> m_view;
    std::string m_address;
    Owned<GSocketClient> m_client;
    Owned<GCancellable> m_cancel;
    guint m_timer = 0;
    bool m_trying = false;
};

} // namespace pellora::gtk
